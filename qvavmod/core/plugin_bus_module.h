// The plug-in's place on the bus: it leads each incoming message to the plug-in object, on the
// pump thread. Any thread may send.
#pragma once

#include <cstdint>
#include <string>

#include "qvavmod/bus/qvma_module.h"

class QVMPropertiesDialog;

class CPluginBusModule : public QvmaModule {
 public:
  explicit CPluginBusModule(QVMPropertiesDialog& plugin) : plugin(plugin) {}
  ~CPluginBusModule() override { LeaveBus(); }

  // The OID that the module registers under, which names its terminal session where there is one.
  [[nodiscard]] static std::string GetOwnOid();

  QvmaStatus HandleMessage(QvmaMessage message) override;

  QvmaStatus SendStopScanTask(uint32_t taskId) const;
  QvmaStatus SendCancelScan(uint32_t taskId) const;
  QvmaStatus SendServiceQuery() const;

  // Both tell whether the sheet is ready.
  bool ShowPropertyDialog();
  [[nodiscard]] bool IsSheetReady() const;

 private:
  QVMPropertiesDialog& plugin;
};

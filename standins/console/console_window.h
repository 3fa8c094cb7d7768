// The stand-in console's one window: the module's statistics texts, its menu items, and what the
// neighbours were asked. It belongs to the console's thread, which the neighbours reach through the
// mailbox.
#pragma once

#include "framework/dialog.h"
#include "framework/gdi.h"
#include "framework/mailbox.h"
#include "standins/console/plugin.h"
#include "standins/services/neighbours.h"

namespace standin {

class ConsoleWindow : public CDialog {
 public:
  // The mailbox must be open, and outlive the neighbours.
  ConsoleWindow(Mailbox& mailbox, Neighbours& neighbours, const Plugin& plugin);

 private:
  [[nodiscard]] const MessageMap& GetMessageMap() const override;
  bool OnInitDialog() override;
  // Escape must not end the console and its scans.
  void OnCancel() override {}

  void Follow(BusPeer& peer, void (ConsoleWindow::*handler)(const Message&));
  void OnSessionMessage(const Message& message);
  void OnFlyerMessage(const Message& message);
  void OnAgentMessage(const Message& message);
  void OnServiceMessage(const Message& message);

  void OnClose() { EndDialog(IDCLOSE); }
  void OnProperties();
  void OnRestoreSamples();
  void OnAskRestart();
  void OnHelp();
  bool OnOtherCommand(WPARAM command, LPARAM control);
  bool ReportSample(UINT command);
  bool SelectModuleItem(UINT command);

  void OnEnterMenu() { menuOpen = true; }
  void OnExitMenu();
  LRESULT OnCatchUpWithDisplay();
  HBRUSH OnCtlColor(HDC dc, Window control, UINT request);

  void RefreshMenu();
  void RefreshStatistics();
  void Log(const CString& text) const;

  Mailbox& mailbox;
  Neighbours& neighbours;
  const Plugin& plugin;

  CFont titleFont;
  bool menuOpen = false;
  bool menuStale = false;
  int samplesReported = 0;
};

}  // namespace standin

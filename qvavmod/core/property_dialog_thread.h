// The UI thread: it opens the plug-in object's mailbox, makes its sheet and runs the message loop.
// The application object owns it. Any thread may ask `IsSheetCreated`.
#pragma once

#include <atomic>
#include <memory>

#include "framework/application.h"
#include "framework/runtime_class.h"

class CPropertyDialogThread : public CWinThread {
 public:
  [[nodiscard]] static const CRuntimeClass& GetRuntimeClass();
  [[nodiscard]] static std::unique_ptr<CCmdTarget> CreateObject();

  [[nodiscard]] bool IsSheetCreated() const { return sheetCreated; }

  // False without a plug-in object, and when the window cannot be made or destroyed.
  bool CreateSheetWindow();
  bool DestroySheetWindow();

 protected:
  bool InitInstance() override;
  int ExitInstance() override;

 private:
  std::atomic<bool> sheetCreated = false;
};

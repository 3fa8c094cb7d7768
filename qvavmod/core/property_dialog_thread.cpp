/*
 * Runs the plug-in object's sheet on a thread of its own. Start-up opens the mailbox, runs what
 * already waits in it and then makes the sheet; exit destroys the sheet while the mailbox is still
 * open and closes that last. The plug-in object is asked for again at each step, and without one
 * the thread does not start.
 */
#include "qvavmod/core/property_dialog_thread.h"

#include "framework/diagnostics.h"
#include "qvavmod/core/application.h"
#include "qvavmod/core/plugin.h"

namespace {

// Without WS_VISIBLE: the sheet stays hidden until the console asks for it.
constexpr DWORD kSheetStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CONTEXTHELP | DS_MODALFRAME;

QVMPropertiesDialog* GetPlugin() { return CQvavmodApp::GetInstance().GetPlugin(); }

}  // namespace

const CRuntimeClass& CPropertyDialogThread::GetRuntimeClass() {
  static constexpr CRuntimeClass kClass{"CPropertyDialogThread", CreateObject};
  return kClass;
}

std::unique_ptr<CCmdTarget> CPropertyDialogThread::CreateObject() {
  return std::make_unique<CPropertyDialogThread>();
}

bool CPropertyDialogThread::CreateSheetWindow() {
  QVMPropertiesDialog* plugin = GetPlugin();
  // While the sheet exists, a second call makes nothing and still returns true.
  if (!sheetCreated && plugin != nullptr) sheetCreated = plugin->Create(kSheetStyle);
  return sheetCreated;
}

bool CPropertyDialogThread::DestroySheetWindow() {
  QVMPropertiesDialog* plugin = GetPlugin();
  if (plugin == nullptr) return false;
  plugin->OnClose();
  // The window itself is asked, so a sheet that outlives `OnClose` still counts as created.
  sheetCreated = plugin->Exists();
  return !sheetCreated;
}

bool CPropertyDialogThread::InitInstance() {
  QVMPropertiesDialog* plugin = GetPlugin();
  if (plugin == nullptr || !plugin->GetUiMailbox().Open()) return false;
  // The settings that start-up has read must be in the page before its window is made.
  plugin->GetUiMailbox().RunPending();
  // A sheet that cannot be made does not end the thread, whose mailbox is in use by now.
  if (CreateSheetWindow()) plugin->ActivateUpdatesPage();
  return true;
}

int CPropertyDialogThread::ExitInstance() {
  RunGuarded([this] { DestroySheetWindow(); });
  if (QVMPropertiesDialog* plugin = GetPlugin()) plugin->GetUiMailbox().Close();
  return CWinThread::ExitInstance();
}

// QVMPropertiesDialog: shut-down, on the console's thread. Every wait has a limit, and a thread
// that misses its limit does not keep the peers from being told.

#include <algorithm>
#include <iterator>

#include "qvavmod/bus/messages.h"
#include "qvavmod/core/application.h"
#include "qvavmod/core/plugin.h"
#include "qvavmod/core/plugin_bus_module.h"
#include "qvavmod/core/property_dialog_thread.h"
#include "qvavmod/dialogs/updates_page.h"
#include "qvavmod/system/platform.h"

namespace {

constexpr DWORD kStopTimeoutMs = 5000;
// Start-up cannot be called out of a hello that the service does not answer.
constexpr DWORD kStartupStopTimeoutMs = 11000;
constexpr uint32_t kByeTimeoutMs = 2000;

}  // namespace

bool QVMPropertiesDialog::Shutdown() {
  shuttingDown = true;
  bool ended = startupThread.Stop(kStartupStopTimeoutMs);
  ended &= changedOids.Stop(kStopTimeoutMs);
  // The dialogs may be waiting for the UI thread, which therefore goes last.
  ended &= StopDialogThreads();
  AddConsoleMenuItems(false);

  CPropertyDialogThread* uiThread = CQvavmodApp::GetInstance().GetUiThread();
  if (uiThread != nullptr) {
    uiMailbox.CallWithin(kStopTimeoutMs, [this] { EndWorkOfWindows(); });
  } else {
    uiMailbox.Close();
  }

  bool leftBus = UnregisterBusModule();
  if (uiThread != nullptr) ended &= uiThread->Stop(kStopTimeoutMs);
  // A pump that waited for room in the mailbox was let go when the UI thread closed it.
  if (!leftBus && ended) leftBus = UnregisterBusModule();
  return ended && leftBus;
}

// Every thread of the module but those of start-up, the policy worker, the pump and the UI.
std::vector<WorkerThread*> QVMPropertiesDialog::GetDialogThreads() {
  std::vector<WorkerThread*> threads{&commandJobs.GetThread(), &alertThread, &questionThread};
  if (hasUpdatesPage) std::ranges::copy(updatesPage->GetThreads(), std::back_inserter(threads));
  return threads;
}

bool QVMPropertiesDialog::StopDialogThreads() {
  const std::vector<WorkerThread*> threads = GetDialogThreads();
  // All are asked first, since one may be waiting for another.
  for (WorkerThread* thread : threads) thread->RequestStop();
  bool ended = true;
  for (WorkerThread* thread : threads) ended &= thread->Join(kStopTimeoutMs);
  return ended;
}

// On the UI thread, perhaps under a modal loop, while the service can still be told.
void QVMPropertiesDialog::EndWorkOfWindows() {
  ShowWindow(SW_HIDE);
  StopAllScanPages();
}

bool QVMPropertiesDialog::UnregisterBusModule() {
  if (busModule->GetState() == QvmaModule::State::None) return true;
  CQvavmodApp::GetInstance().OnPluginUnload();
  if (busSessionOpen.exchange(false)) {
    SubscribePolicies(false);
    if (IsWindows2000OrLater()) {
      busModule->SendRequest(OID_AV_SERVICE, MSG_UI_BYE, nullptr, 0, kByeTimeoutMs);
    }
  }
  busModule->StopMessagePump();
  if (busModule->WaitForPumpThreadsWithin(kStopTimeoutMs) == QVMA_E_TIMEOUT) return false;
  busModuleHandle = 0;
  busModule->Uninitialize();
  return true;
}

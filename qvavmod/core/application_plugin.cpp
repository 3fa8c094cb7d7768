// CQvavmodApp: the owner of the plug-in object and the UI thread.

#include <memory>

#include "framework/diagnostics.h"
#include "framework/library.h"
#include "qvavmod/core/application.h"
#include "qvavmod/core/plugin.h"
#include "qvavmod/core/property_dialog_thread.h"

namespace {

// The pointer is cleared last, since the destructors of the object's parts may ask for it.
template <typename Object>
void DeleteAndClear(std::atomic<Object*>& owned) {
  std::default_delete<Object>()(owned);
  owned = nullptr;
}

}  // namespace

bool CQvavmodApp::IsDialogThreadAlive() const {
  const CPropertyDialogThread* thread = uiThread;
  return thread != nullptr && thread->IsSheetCreated();
}

QVMPropertiesDialog& CQvavmodApp::CreatePlugin() {
  assert(plugin == nullptr);
  plugin = std::make_unique<QVMPropertiesDialog>("", Window(), 0).release();
  pluginRunning = true;
  return *plugin;
}

bool CQvavmodApp::DestroyPlugin() {
  if (plugin == nullptr) return true;
  pluginRunning = false;
  if (!GetPlugin()->Shutdown() || pluginUsers != 0) {
    DebugLine("Code of the module is still running, so it stays in memory.");
    PinOwnModule();
    return false;
  }
  DeleteAndClear(uiThread);
  DeleteAndClear(plugin);
  return true;
}

bool CQvavmodApp::StartUiThread() {
  assert(uiThread == nullptr);
  uiThread = std::make_unique<CPropertyDialogThread>().release();
  return GetUiThread()->CreateThread();
}

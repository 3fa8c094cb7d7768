// The functions through which the management console drives the module. No exception leaves them.
// `DWCallback`, which the module also calls itself, is in core/item_actions.cpp.

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "framework/diagnostics.h"
#include "framework/multibyte.h"
#include "qvavmod/application.h"
#include "qvavmod/core/plugin.h"
#include "qvavmod/core/product_title.h"
#include "qvavmod/texts.h"
#include "sdk/qvmpi.h"

namespace {

constexpr uint32_t kInterfaceVersion[QVMPI_VERSION_WORDS] = {4, 0, 0};

// Shut-down serves sent messages while it waits, so the console may call in again from under it.
std::atomic<bool> changingState = false;

template <typename Work>
void ChangeState(Work work) {
  if (changingState.exchange(true)) return;
  RunGuarded(work);
  changingState = false;
}

QVMPropertiesDialog* GetRunningPlugin() {
  QVMPropertiesDialog* plugin = CQvavmodApp::GetInstance().GetPlugin();
  return plugin != nullptr && !plugin->IsShuttingDown() ? plugin : nullptr;
}

size_t BufferSize(int size) { return static_cast<size_t>(std::max(size, 0)); }

void FillStatisticsTexts(char* title, size_t titleSize, char* status, size_t statusSize) {
  CopyText(title, titleSize, "");
  CopyText(status, statusSize, "");
  QVMPropertiesDialog* plugin = GetRunningPlugin();
  if (plugin != nullptr && plugin->IsInitialised()) {
    CString text;
    plugin->GetStatisticsWindowName(title, titleSize);
    plugin->GetStatisticsWindowDescription(text, status, statusSize, nullptr);
  } else {
    CopyText(title, titleSize, GetStartingTitle());
    CopyText(status, statusSize, LoadText(Text::StatusStarting));
  }
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE /*module*/, DWORD reason, void* /*reserved*/) {
  CQvavmodApp& app = CQvavmodApp::GetInstance();
  if (reason == DLL_PROCESS_ATTACH) return app.InitInstance() ? TRUE : FALSE;
  if (reason == DLL_PROCESS_DETACH) app.ExitInstance();
  return TRUE;
}

int __cdecl QVMPI_GetStatisticsWindowInformation(char* title, int titleSize, char* status,
                                                 int statusSize) {
  RunGuarded(
      [&] { FillStatisticsTexts(title, BufferSize(titleSize), status, BufferSize(statusSize)); });
  return 0;
}

void __cdecl QVMPI_GetVersion(uint32_t* version) {
  if (version != nullptr) std::ranges::copy(kInterfaceVersion, version);
}

int __cdecl QVMPI_HasPropertyDialog() { return 0; }

int __cdecl QVMPI_Initialize() {
  ChangeState([] {
    CQvavmodApp& app = CQvavmodApp::GetInstance();
    // What an earlier shut-down had to leave behind must go first.
    if (GetRunningPlugin() == nullptr && app.DestroyPlugin()) app.CreatePlugin().StartPlugin();
  });
  return GetRunningPlugin() != nullptr ? 0 : QVMPI_E_CANNOT_CREATE;
}

int __cdecl QVMPI_ShowPropertyDialog() {
  bool shown = false;
  RunGuarded([&] {
    QVMPropertiesDialog* plugin = GetRunningPlugin();
    shown = plugin != nullptr && plugin->ShowPropertyDialog();
  });
  return shown ? 1 : 0;
}

void __cdecl QVMPI_Uninitialize() {
  ChangeState([] { CQvavmodApp::GetInstance().DestroyPlugin(); });
}

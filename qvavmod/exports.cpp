// The functions through which the management console drives the module. No exception leaves them.
// `DWCallback` is in core/item_actions.cpp, beside the item actions that it starts.

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "framework/diagnostics.h"
#include "framework/multibyte.h"
#include "qvavmod/core/application.h"
#include "qvavmod/core/plugin.h"
#include "qvavmod/core/product_title.h"
#include "qvavmod/resources/texts.h"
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

size_t BufferSize(int size) { return static_cast<size_t>(std::max(size, 0)); }

void FillStatisticsTexts(QVMPropertiesDialog* plugin, char* title, size_t titleSize, char* status,
                         size_t statusSize) {
  CopyText(title, titleSize, "");
  CopyText(status, statusSize, "");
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

// The runtime's entry point: it runs `DllMain` and the constructors and destructors of statics.
extern "C" BOOL WINAPI DllMainCRTStartup(HINSTANCE module, DWORD reason, void* reserved);

// The library's entry point. When the process is ending, its other threads were ended in
// mid-stride and libraries that we bound late are gone, so no destructor may run.
extern "C" BOOL WINAPI ModuleEntry(HINSTANCE module, DWORD reason, void* reserved) {
  const bool processEnding = reason == DLL_PROCESS_DETACH && reserved != nullptr;
  return processEnding ? TRUE : DllMainCRTStartup(module, reason, reserved);
}

extern "C" BOOL WINAPI DllMain(HINSTANCE /*module*/, DWORD reason, void* /*reserved*/) {
  CQvavmodApp& app = CQvavmodApp::GetInstance();
  if (reason == DLL_PROCESS_ATTACH) return app.InitInstance() ? TRUE : FALSE;
  if (reason == DLL_PROCESS_DETACH) app.ExitInstance();
  return TRUE;
}

int __cdecl QVMPI_GetStatisticsWindowInformation(char* title, int titleSize, char* status,
                                                 int statusSize) {
  CQvavmodApp::GetInstance().UsePlugin([&](QVMPropertiesDialog* plugin) {
    FillStatisticsTexts(plugin, title, BufferSize(titleSize), status, BufferSize(statusSize));
  });
  return 0;
}

void __cdecl QVMPI_GetVersion(uint32_t* version) {
  if (version != nullptr) std::ranges::copy(kInterfaceVersion, version);
}

int __cdecl QVMPI_HasPropertyDialog() { return 0; }

int __cdecl QVMPI_Initialize() {
  CQvavmodApp& app = CQvavmodApp::GetInstance();
  ChangeState([&] {
    // What an earlier shut-down had to leave behind must go first.
    if (!app.IsPluginRunning() && app.DestroyPlugin()) app.CreatePlugin().StartPlugin();
  });
  return app.IsPluginRunning() ? 0 : QVMPI_E_CANNOT_CREATE;
}

int __cdecl QVMPI_ShowPropertyDialog() {
  bool shown = false;
  CQvavmodApp::GetInstance().UsePlugin([&](QVMPropertiesDialog* plugin) {
    shown = plugin != nullptr && plugin->ShowPropertyDialog();
  });
  return shown ? 1 : 0;
}

void __cdecl QVMPI_Uninitialize() {
  ChangeState([] { CQvavmodApp::GetInstance().DestroyPlugin(); });
}

// Stands in for the download tool. It downloads nothing, and succeeds unless a test says otherwise.
#include "framework/handles.h"
#include "framework/win32.h"
#include "standins/services/installation.h"
#include "standins/services/launch_log.h"

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, char* /*arguments*/,
                   int /*show*/) {
  const KernelHandle running(
      CreateMutexA(nullptr, FALSE, standin::GlobalObjectName("UpdFetch_app").GetString()));
  if (!standin::IsUnderTest()) return 0;
  // The whole line: the module passes one without the program's name.
  return standin::ReportLaunch(standin::kDownloadTool, GetCommandLineA());
}

// Stands in for the web browser and the file manager, which the project's Wine prefix lacks.
#include "framework/win32.h"
#include "standins/services/launch_log.h"

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, char* arguments, int /*show*/) {
  return standin::ShowLaunch(standin::kViewer, "Viewer",
                             "A browser or the file manager would open here, showing:",
                             CString(arguments).Replaced("\"", ""));
}

// Stands in for the help viewer.
#include "framework/win32.h"
#include "standins/services/launch_log.h"

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, char* arguments, int /*show*/) {
  return standin::ShowLaunch(standin::kHelpViewer, "Quorvane Help",
                             "The help viewer would open here, on the topic:", arguments);
}

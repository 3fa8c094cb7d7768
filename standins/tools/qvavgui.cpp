// Stands in for the product's own user interface.
#include "framework/win32.h"
#include "standins/services/launch_log.h"

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, char* arguments, int /*show*/) {
  return standin::ShowLaunch(standin::kProductGui, "Quorvane Anti-Virus",
                             "The product's main window would open here, with:", arguments);
}

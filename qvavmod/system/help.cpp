#include "qvavmod/system/help.h"

#include "framework/multibyte.h"
#include "qvavmod/system/installation.h"
#include "qvavmod/system/product_programs.h"
#include "qvavmod/system/shell.h"

namespace {

constexpr size_t kLongestParameters = 269;

}  // namespace

void LaunchGUIHelp(std::string_view context, std::string_view topic) {
  const CString parameters = CString(context) + " " + topic;
  OpenWithShell(
      GetGUIFilePath(kHelpViewer),
      {.parameters = CString(CutToBytes(parameters, kLongestParameters)), .showCommand = SW_SHOW});
}

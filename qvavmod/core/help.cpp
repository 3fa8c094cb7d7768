#include "qvavmod/core/help.h"

#include "framework/multibyte.h"
#include "qvavmod/core/installation.h"
#include "qvavmod/gui/product_programs.h"
#include "qvavmod/gui/shell.h"

namespace {

constexpr size_t kLongestParameters = 269;

}  // namespace

void LaunchGUIHelp(std::string_view context, std::string_view topic) {
  const CString parameters = CString(context) + " " + topic;
  OpenWithShell(
      GetGUIFilePath(kHelpViewer),
      {.parameters = CString(CutToBytes(parameters, kLongestParameters)), .showCommand = SW_SHOW});
}

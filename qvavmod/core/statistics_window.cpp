// QVMPropertiesDialog: the texts of the console's statistics window, once it is initialised.

#include "framework/multibyte.h"
#include "qvavmod/core/plugin.h"
#include "qvavmod/core/product_title.h"
#include "qvavmod/resources/texts.h"
#include "qvavmod/system/registry.h"
#include "qvavmod/system/registry_keys.h"

namespace {

constexpr size_t kBuildVersionSize = 19;

}  // namespace

bool QVMPropertiesDialog::GetStatisticsWindowName(char* buffer, size_t size) {
  char version[kBuildVersionSize];
  RegReadString(HKEY_LOCAL_MACHINE, regkey::kAntiVirus, regvalue::kCurrentVersionEx, version,
                sizeof version);
  const Text format = GetProductFlavour() == ProductFlavour::Alternative
                          ? Text::ProductTitleFormatAlternative
                          : Text::ProductTitleFormat;
  CopyText(buffer, size, FormatText(format, DescribeBuild(version)));
  return true;
}

void QVMPropertiesDialog::GetStatisticsWindowDescription(CString& text, char* buffer, size_t size,
                                                         Text* textId) {
  const int protection = GetPolicy(Policy::kRealTimeProtection);
  Text status = protection != 0 ? Text::StatusProtectionOn : Text::StatusProtectionOff;
  if (protection == 1 && QueryModuleState() == 0) status = Text::StatusProtectionFailed;

  text = LoadText(status);
  CopyText(buffer, size, text);
  if (textId != nullptr) *textId = status;
}

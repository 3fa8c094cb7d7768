// The columns of the wizard's lists, and the cells that name an item in them. The last column, of
// the action or its result, is the page's to fill. No window is involved.
#pragma once

#include <unordered_map>
#include <vector>

#include "framework/cstring.h"
#include "qvavmod/gui/shell_paths.h"
#include "qvavmod/items/detected_item.h"
#include "qvavmod/scanwizard/wizard_step.h"

struct ItemColumn {
  CString title;
  int width = 0;
};

// For a list step or a result step.
[[nodiscard]] std::vector<ItemColumn> GetItemColumns(WizardStep step);

struct NameCell {
  CString text;
  CString link{};  // Empty for none.
  bool fileName = false;
};

// Describes the rows of one list, and loads each text only once for all of them.
class RowDescriber {
 public:
  explicit RowDescriber(WizardStep listedStep);

  // One cell for each column but the last.
  [[nodiscard]] std::vector<NameCell> Describe(const DetectedItem& item);
  [[nodiscard]] const CString& GetText(Text id);

 private:
  [[nodiscard]] NameCell DescribeThreat(const DetectedItem& item) const;
  [[nodiscard]] CString GetTypeName(const DetectedItem& item);
  [[nodiscard]] CString GetHiddenObjectLink(const CString& kind, const CString& fileName);

  WizardStep step;
  CString descriptionFormat;
  ShellPaths shellPaths;
  std::unordered_map<Text, CString> texts;
};

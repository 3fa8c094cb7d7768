/*
 * Chooses the column titles and widths of a list or result step, and turns an item into the cells
 * for all of those columns but the last. The step given at construction decides the shape of a
 * row, so cells fit the columns only when both are made for the same step. A cell that names a
 * threat links to its description, while a suspected item's file name links to a page on what its
 * kind means.
 */
#include "qvavmod/scanwizard/item_rows.h"

#include <utility>

#include "qvavmod/items/malware_types.h"
#include "qvavmod/resources/texts.h"
#include "qvavmod/scanwizard/wizard_walk.h"
#include "qvavmod/system/shell.h"
#include "qvavmod/system/web_addresses.h"

namespace {

constexpr int kNameWidth = 110;
constexpr int kActionWidth = 100;

constexpr std::pair<const char*, Text> kHiddenObjectPages[] = {
    {"hidden file", Text::HiddenFileUrlFormat},
    {"hidden process", Text::HiddenProcessUrlFormat},
    {"hidden application", Text::HiddenApplicationUrlFormat},
    {"hidden drive", Text::HiddenDriveUrlFormat},
};

CString WithoutColons(Text label) { return LoadText(label).Replaced(":", ""); }

}  // namespace

std::vector<ItemColumn> GetItemColumns(WizardStep step) {
  const ItemColumn last{LoadText(IsListStep(step) ? Text::ColumnAction : Text::ColumnResult),
                        kActionWidth};
  // Riskware has one name column, as wide as the two of the other steps: 2 * 110 + 100 and 110 +
  // 110 + 100 both make 320.
  if (KindOf(step) == ItemKind::Riskware) {
    return {{WithoutColons(Text::LabelName), 2 * kNameWidth}, last};
  }
  if (step == STEP_VIRUS_LIST) {
    return {{LoadText(Text::ColumnFile), kNameWidth},
            {LoadText(Text::ColumnInfection), kNameWidth},
            last};
  }
  const CString first = step == STEP_SUSPECTED_LIST ? LoadText(Text::ColumnSuspectedItem)
                                                    : WithoutColons(Text::LabelName);
  return {{first, kNameWidth}, {WithoutColons(Text::LabelType), kNameWidth}, last};
}

RowDescriber::RowDescriber(WizardStep listedStep)
    : step(listedStep), descriptionFormat(LoadDescriptionUrlFormat()) {}

std::vector<NameCell> RowDescriber::Describe(const DetectedItem& item) {
  std::vector<NameCell> cells;
  cells.reserve(2);
  if (IsSpywareType(item)) {
    cells.push_back(DescribeThreat(item));
    // A riskware row ends after the threat, since GetItemColumns gives that step a single name
    // column.
    if (KindOf(step) == ItemKind::Spyware) cells.push_back({GetTypeName(item)});
  } else {
    const CString fileName = shellPaths.FindFileName(item.objectName).value_or(item.objectName);
    // A suspected item's kind is no threat: its file name leads to what the kind means.
    if (KindOf(step) == ItemKind::Suspected) {
      cells.push_back({fileName, GetHiddenObjectLink(item.threatName, fileName), true});
      cells.push_back({item.threatName});
    } else {
      cells.push_back({fileName, {}, true});
      cells.push_back(DescribeThreat(item));
    }
  }
  // The service writes the separators within an archive as "]".
  CString& first = cells.front().text;
  // Links were built above from the unchanged name. Only the shown text turns a.zip]b.exe into
  // a.zip\b.exe.
  if (first.Contains("]")) first = first.Replaced("]", "\\");
  return cells;
}

const CString& RowDescriber::GetText(Text id) {
  // A new id gets an empty text, filled on the next line. The reference returned stays valid while
  // more texts are added, because an unordered_map does not move its elements.
  const auto [place, isNew] = texts.try_emplace(id);
  if (isNew) place->second = LoadText(id);
  return place->second;
}

NameCell RowDescriber::DescribeThreat(const DetectedItem& item) const {
  return {item.threatName, BuildDescriptionUrl(item.threatName, descriptionFormat)};
}

CString RowDescriber::GetTypeName(const DetectedItem& item) {
  const CString type = item.raw.Get(RawBlock::Field::Type);
  const std::optional<Text> name = FindSpywareTypeName(type);
  // A type without a known name is shown as the item gives it.
  return name ? GetText(*name) : type;
}

CString RowDescriber::GetHiddenObjectLink(const CString& kind, const CString& fileName) {
  for (const auto& [key, format] : kHiddenObjectPages) {
    if (kind.EqualsNoCase(key)) {
      return Format(GetText(format), PercentEncode(fileName), PercentEncode(GetUiLanguageName()));
    }
  }
  return {};
}

#include "qvavmod/scanwizard/item_details.h"

#include "qvavmod/gui/shell_paths.h"
#include "qvavmod/items/failure_reasons.h"
#include "qvavmod/items/malware_types.h"
#include "qvavmod/resources/texts.h"
#include "qvavmod/scanwizard/item_choices.h"
#include "qvavmod/scanwizard/item_results.h"
#include "qvavmod/scanwizard/wizard_walk.h"

namespace {

CString GetFolder(const DetectedItem& item, const CString& fileName) {
  const ShellPaths shell;
  std::optional<CString> folder = shell.RemoveFileSpec(item.objectName);
  // Such an object lies in a container, whose name is the next element.
  if (folder && IsActionImpossible(item)) folder = shell.RemoveFileSpec(*folder);
  return folder.value_or(
      item.objectName.Left(item.objectName.GetLength() - fileName.GetLength() - 1));
}

ItemDetails DescribeVirus(const DetectedItem& item, const CString& fileName, const CString& name) {
  ItemDetails details;
  details.objectName = fileName;
  details.objectPath = GetFolder(item, fileName);
  details.infectionName = name;
  details.typeText =
      IsSuspectedItem(item) ? item.detailText : LoadText(VirusTypeName(item.threatName));
  details.noAction = IsActionImpossible(item);
  return details;
}

ItemDetails DescribeSpyware(const DetectedItem& item, const CString& name, const CString& type) {
  ItemDetails details;
  if (HasSpywareFlag(item, SpywareFlag::kNameIsLocation)) {
    details.objectPath = item.raw.Get(RawBlock::Field::Name);
  }
  details.infectionName = name;
  details.typeText = type;
  details.typeKey = item.raw.Get(RawBlock::Field::Type);
  details.scoreText = DescribeScore(item).value_or(kBlankScore);
  details.noAction = HasSpywareFlag(item, SpywareFlag::kNoAction);
  return details;
}

// An exclusion is never left in the item as a request.
uint32_t GetChosenAction(const DetectedItem& item) {
  const bool excluding =
      item.result == RESULT_EXCLUDED || item.setback == Setback::ExclusionRefused;
  return excluding ? ACTION_EXCLUDE : item.requestedAction;
}

CString GetResultText(const DetectedItem& item, Text rowText) {
  if (rowText != Text::ActionFailed) return LoadText(rowText);
  // The dots say that the row's text is a link. An object that was left as it is has no result.
  return IsFailedSpyware(item) ? LoadText(rowText).Replaced("...", " ")
                               : LoadText(Text::ActionNone);
}

Text GetReason(const DetectedItem& item) {
  if (item.setback == Setback::ExclusionRefused) return Text::AlertExclusionFailed;
  if (IsFailedSpyware(item)) return FailureReason(item.errorCode);
  return FindObstacle(item).value_or(Text::ReasonActionFailed);
}

CString ExplainFailure(const DetectedItem& item) {
  const Text reason = GetReason(item);
  CString text = LoadText(reason);
  const auto append = [&text](Text sentence) { text = text + " " + LoadText(sentence); };
  if (const std::optional<Text> instead = FindDoneInstead(item)) append(*instead);
  if (item.restartRequired && reason != Text::RestartNeeded) append(Text::RestartNeeded);
  return text;
}

}  // namespace

ItemDetails GetItemDetails(const DetectedItem& item, const ShownRow& row, WizardStep step) {
  const ItemKind kind = KindOf(step);
  // The riskware lists have no column for the type.
  const CString spywareType =
      kind == ItemKind::Riskware ? LoadText(Text::TypeRiskware) : row.secondCell;
  ItemDetails details = IsSpywareType(item) ? DescribeSpyware(item, row.firstCell, spywareType)
                                            : DescribeVirus(item, row.firstCell, row.secondCell);
  const ResultCell result = DescribeResult(item);
  const bool failed = result.verdict == Verdict::Failed;
  details.actionText = LoadText(ChoiceLabel(GetChosenAction(item), kind));
  details.resultText = GetResultText(item, result.text);
  if (failed) details.reasonText = ExplainFailure(item);
  details.suspected = IsSuspectedItem(item);
  // A row that says "failed" has an explanation, also when the service never had a part in it.
  details.done = item.done || (failed && row.showsResult);
  return details;
}

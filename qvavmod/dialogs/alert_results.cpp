#include "qvavmod/dialogs/alert_results.h"

#include "qvavmod/items/failure_reasons.h"
#include "qvavmod/resources/texts.h"

namespace {

constexpr UINT kGood = MB_ICONINFORMATION;
constexpr UINT kBad = MB_ICONEXCLAMATION;

bool HasQuarantinedFlag(const DetectedItem& item) {
  return (item.actionFlags & ActionFlag::kQuarantined) != 0;
}

Text VirusFailureReason(const DetectedItem& item) {
  const bool disinfecting = item.requestedAction == ACTION_DISINFECT;
  return FindObstacle(item).value_or(disinfecting ? Text::ReasonDisinfectionFailed
                                                  : Text::ReasonActionFailed);
}

AlertResult DescribeVirusSuccess(const DetectedItem& item) {
  const bool quarantined = HasQuarantinedFlag(item);
  switch (item.result) {
    case RESULT_NONE: return {{Text::AlertItemUnchanged}, kGood};
    case RESULT_NOT_CHANGED:
      return {{quarantined ? Text::AlertItemQuarantined : Text::ReasonActionFailed}, kBad};
    case RESULT_DISINFECTED: return {{Text::AlertItemDisinfected}, kGood};
    case RESULT_RENAMED: return {{Text::AlertItemRenamed}, kGood};
    case RESULT_DELETED:
      return {{quarantined ? Text::AlertItemQuarantined : Text::AlertItemDeleted}, kGood};
    default: return {{Text::ResultUnknown}, kBad};
  }
}

AlertResult DescribeVirusFailure(const DetectedItem& item) {
  AlertResult result{{VirusFailureReason(item)}, kBad};
  if (const std::optional<Text> instead = FindDoneInstead(item)) {
    result.sentences.push_back(*instead);
  }
  return result;
}

AlertResult DescribeSpywareAnswer(const DetectedItem& item) {
  if (IsFailedSpyware(item)) return {{FailureReason(item.errorCode)}, kBad};
  if (IsQuarantined(item)) return {{Text::AlertItemQuarantined, Text::AlertQuarantineNote}, kGood};
  if (IsRemoved(item)) return {{Text::AlertItemDeleted}, kGood};
  if (item.restartRequired) return {{}, kBad};
  return {{Text::AlertItemUnchanged}, kBad};
}

void AddRestart(const DetectedItem& item, AlertResult& result) {
  if (item.restartRequired) result.sentences.push_back(Text::RestartNeeded);
}

}  // namespace

bool IsActionSucceeded(const DetectedItem& item) {
  constexpr uint32_t kSpywareQuarantined = SpywareResult::kQuarantined | SpywareResult::kFailed;
  switch (item.requestedAction) {
    case ACTION_DISINFECT: return item.result == RESULT_DISINFECTED;
    case ACTION_DELETE: return item.result == RESULT_DELETED;
    case ACTION_RENAME: return item.result == RESULT_RENAMED;
    case ACTION_NONE: return item.result == RESULT_NONE || item.result == RESULT_NOT_CHANGED;
    case ACTION_QUARANTINE:
      return IsSpywareType(item) ? item.result == kSpywareQuarantined : HasQuarantinedFlag(item);
    default: return false;
  }
}

AlertResult DescribeAnswer(const DetectedItem& item) {
  // An action that waits for the restart has not failed: the restart is all there is to say yet.
  const bool onlyRestart = item.restartRequired && item.result == RESULT_NONE;
  AlertResult result = IsSpywareType(item)       ? DescribeSpywareAnswer(item)
                       : IsActionSucceeded(item) ? DescribeVirusSuccess(item)
                       : onlyRestart             ? AlertResult{{}, kBad}
                                                 : DescribeVirusFailure(item);
  AddRestart(item, result);
  return result;
}

AlertResult DescribeDone(const DetectedItem& item) {
  const bool unchanged = item.result == RESULT_NOT_CHANGED && !HasQuarantinedFlag(item);
  AlertResult result = IsSpywareType(item) ? DescribeSpywareAnswer(item)
                       : unchanged         ? AlertResult{{Text::AlertItemUnchanged}, kBad}
                                           : DescribeVirusSuccess(item);
  AddRestart(item, result);
  return result;
}

AlertResult DescribeMissingAnswer(const DetectedItem& item) {
  return {{IsSpywareType(item) ? Text::ReasonRemovalFailed : VirusFailureReason(item)}, kBad};
}

CString JoinSentences(const std::vector<Text>& sentences) {
  CString text;
  for (const Text sentence : sentences) {
    // The note brings its own blank.
    if (!text.IsEmpty() && sentence != Text::AlertQuarantineNote) text += ' ';
    text += LoadText(sentence);
  }
  return text;
}

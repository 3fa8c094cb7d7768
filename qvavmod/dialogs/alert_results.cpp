#include "qvavmod/dialogs/alert_results.h"

#include "qvavmod/scanwizard/failure_reasons.h"
#include "qvavmod/texts.h"

namespace {

constexpr UINT kGood = MB_ICONINFORMATION;
constexpr UINT kBad = MB_ICONEXCLAMATION;

bool HasQuarantinedFlag(const DetectedItem& item) {
  return (item.actionFlags & ActionFlag::kQuarantined) != 0;
}

// The results of the two types of item share their numbers, but not their meanings.
uint32_t ResultFor(const DetectedItem& item, const DetectedItem& answer) {
  if (IsSpywareType(item) == IsSpywareType(answer)) return answer.result;
  if (IsSpywareType(item)) {
    return answer.result == RESULT_DELETED ? SpywareResult::kRemoved : SpywareResult::kFailed;
  }
  return answer.result == SpywareResult::kRemoved ? RESULT_DELETED : RESULT_NOT_CHANGED;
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
  if (const std::optional<Text> instead = FindDoneInstead(item))
    result.sentences.push_back(*instead);
  return result;
}

AlertResult DescribeSpywareAnswer(const DetectedItem& item) {
  if ((item.result & SpywareResult::kFailed) != 0) return {{FailureReason(item.errorCode)}, kBad};
  if (IsQuarantined(item)) return {{Text::AlertItemQuarantined, Text::AlertQuarantineNote}, kGood};
  if ((item.result & SpywareResult::kRemoved) != 0) return {{Text::AlertItemDeleted}, kGood};
  if (item.restartRequired) return {{}, kBad};
  return {{Text::AlertItemUnchanged}, kBad};
}

}  // namespace

void TakeOverAnswer(DetectedItem& item, const DetectedItem& answer) {
  const bool hasFailed = IsSpywareType(item) && item.result == SpywareResult::kFailed;
  if (!hasFailed) item.result = ResultFor(item, answer);
  item.threatName = answer.threatName;
  item.statusReported = answer.statusReported;
  item.restartRequired = item.restartRequired || answer.restartRequired;
  item.actionFlags = answer.actionFlags;
  item.raw.Set(RawBlock::Word::Handled, answer.raw.Get(RawBlock::Word::Handled));
  item.done = true;
}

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
  AlertResult result = IsSpywareType(item)       ? DescribeSpywareAnswer(item)
                       : IsActionSucceeded(item) ? DescribeVirusSuccess(item)
                                                 : DescribeVirusFailure(item);
  if (item.restartRequired) result.sentences.push_back(Text::RestartNeeded);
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

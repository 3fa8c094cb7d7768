/*
 * Turns the state of a detected item into the text, image and verdict of its result cell, and
 * counts items by that verdict. HasResult separates items with an outcome from those whose setback
 * or request has to explain the lack of one, and DescribeResult builds on it. The counting
 * functions go through DescribeResult too, so a changed verdict there changes the totals as well.
 * MakePending is the one function that alters an item: it clears the old outcome before another
 * attempt.
 */
#include "qvavmod/scanwizard/item_results.h"

#include <algorithm>

namespace {

constexpr ResultCell kFailed{Text::ActionFailed, RowImage::Failure, Verdict::Failed};
constexpr ResultCell kLeftAlone{Text::ActionNone, RowImage::Neutral, Verdict::Unchanged};
constexpr ResultCell kAwaited{Text::ResultUnknown, RowImage::Neutral, Verdict::Unchanged};
constexpr ResultCell kExcluded{Text::ResultExcluded, RowImage::Success, Verdict::Unchanged};
// The service did act on it, though not in a way that it tells.
constexpr ResultCell kUnknownResult{Text::ResultUnknown, RowImage::Success, Verdict::Failed};

ResultCell DescribeLackOfResult(const DetectedItem& item) {
  switch (item.setback) {
    case Setback::NotSent: return kLeftAlone;
    case Setback::Unanswered: return kAwaited;
    case Setback::ExclusionRefused: return kFailed;
    // With no setback noted, a request that brought no result counts as failed; without a request
    // the item was simply left alone.
    default: return item.requestedAction == ACTION_NONE ? kLeftAlone : kFailed;
  }
}

// Without a request, it is the scan itself that has changed the object.
ResultCell DescribeChange(const DetectedItem& item, Text text, uint32_t action) {
  // A virus-type item that was to be disinfected but got renamed has the neutral image, since
  // something else was done than asked. The verdict is separate: it depends on IsItemResolved, not
  // on the match.
  const bool asAsked = IsSpywareType(item) || item.requestedAction == action;
  const bool handled = item.requestedAction == ACTION_NONE || IsItemResolved(item);
  return {text, asAsked ? RowImage::Success : RowImage::Neutral,
          handled ? Verdict::Handled : Verdict::Failed};
}

}  // namespace

bool HasResult(const DetectedItem& item) {
  if (IsSpywareType(item)) return item.result != RESULT_NONE || IsQuarantined(item);
  // For a virus-type item, RESULT_NOT_CHANGED is no result, and being quarantined counts only if
  // quarantine was requested.
  return item.result > RESULT_NOT_CHANGED ||
         (item.requestedAction == ACTION_QUARANTINE && IsQuarantined(item));
}

bool NeedsRequest(const DetectedItem& item) {
  return !item.done && item.requestedAction != ACTION_NONE && !HasResult(item);
}

// The requested action is kept, so that NeedsRequest can select the item again.
void MakePending(DetectedItem& item) {
  item.done = false;
  item.result = RESULT_NONE;
  item.setback = Setback::None;
  // With it, a failure of the next attempt would read as a quarantine.
  item.actionFlags &= ~ActionFlag::kQuarantined;
}

ResultCell DescribeResult(const DetectedItem& item) {
  if (!HasResult(item)) return DescribeLackOfResult(item);
  // A failed spyware item can have a result value too, so this test has to come before the others.
  // Quarantine and removal are then tested ahead of the result codes and win over them.
  if (IsFailedSpyware(item)) return kFailed;
  if (IsQuarantined(item)) return DescribeChange(item, Text::ResultQuarantined, ACTION_QUARANTINE);
  if (IsRemoved(item)) return DescribeChange(item, Text::ResultDeleted, ACTION_DELETE);
  switch (item.result) {
    case RESULT_DISINFECTED: return DescribeChange(item, Text::ResultDisinfected, ACTION_DISINFECT);
    case RESULT_RENAMED: return DescribeChange(item, Text::ResultRenamed, ACTION_RENAME);
    case RESULT_EXCLUDED: return kExcluded;
    default: return kUnknownResult;
  }
}

ResultCell DescribeEarlierResult(const DetectedItem& item) {
  ResultCell cell = DescribeResult(item);
  // The whole cell is compared, not the verdict: everything except kFailed gets the success image,
  // even an item that was left alone.
  if (cell != kFailed) cell.image = RowImage::Success;
  return cell;
}

Tally TallyResults(const DetectedItemList& items, ItemKind kind) {
  Tally tally;
  for (const DetectedItem& item : items) {
    if (KindOf(item) != kind) continue;
    const Verdict verdict = DescribeResult(item).verdict;
    if (verdict == Verdict::Failed) ++tally.failed;
    if (verdict == Verdict::Unchanged) ++tally.unchanged;
  }
  return tally;
}

int CountUnresolved(const DetectedItemList& items) {
  return std::ranges::count_if(items, [](const DetectedItem& item) {
    // Excluded and untouched items count as unresolved, because their verdict is Unchanged.
    return DescribeResult(item).verdict != Verdict::Handled;
  });
}

// Viruses come first, then spyware and riskware, then suspected items. The virus phase is last
// only if the list holds nothing else, the middle ones if no suspected item is left, and the
// suspected phase always. An empty list gives true.
bool IsLastPhase(const DetectedItemList& items, ItemKind kind) {
  return std::ranges::none_of(items, [kind](const DetectedItem& item) {
    if (kind == ItemKind::Virus) return KindOf(item) != kind;
    return kind != ItemKind::Suspected && KindOf(item) == ItemKind::Suspected;
  });
}

bool HasVirusOfTask(const DetectedItemList& items, uint32_t taskId) {
  return std::ranges::any_of(items, [taskId](const DetectedItem& item) {
    return KindOf(item) == ItemKind::Virus && item.raw.Get(RawBlock::Word::FindingTask) == taskId;
  });
}

/*
 * Reads the state of a detected item and merges the service's answers into it. Whether the raw
 * block has a name decides the item's type, and the type decides how `result` is read: as one code
 * for virus-type items, as bits for spyware-type ones. The predicates hide that difference, and
 * the rules for resolved items and for answers build on them. Code that reads `result` directly
 * must therefore know the type first.
 */
#include "qvavmod/items/detected_item.h"

#include "framework/format.h"
#include "framework/win32.h"
#include "sdk/qvavmsg.h"

namespace {

bool IsVirusResolved(const DetectedItem& item) {
  switch (item.requestedAction) {
    case ACTION_QUARANTINE: return IsQuarantined(item);
    case ACTION_DISINFECT:
      // A rename also settles a request to disinfect, whereas a request to rename accepts nothing
      // else.
      return item.result == RESULT_DISINFECTED || item.result == RESULT_RENAMED;
    case ACTION_DELETE: return item.result == RESULT_DELETED;
    case ACTION_RENAME: return item.result == RESULT_RENAMED;
    case ACTION_NONE: return item.result == RESULT_NONE || item.result == RESULT_NOT_CHANGED;
    default: return false;
  }
}

bool IsSpywareResolved(const DetectedItem& item) {
  switch (item.requestedAction) {
    case ACTION_DELETE: return IsRemoved(item);
    case ACTION_QUARANTINE: return IsQuarantined(item);
    case ACTION_NONE:
      // With no action requested the whole value is compared, so kRemoved together with another
      // bit does not count, unlike in IsRemoved.
      return item.result == RESULT_NONE || item.result == SpywareResult::kRemoved ||
             item.result == RESULT_EXCLUDED;
    default: return false;
  }
}

// The two types give the same numbers different meanings: what is "failed" for one is "deleted"
// for the other.
void TakeResultOfOtherType(DetectedItem& item, const DetectedItem& answer) {
  // Asked of `answer`, whose type differs from the item's, so its result is read by its own rules
  // before it is translated.
  const bool quarantined = IsQuarantined(answer);
  if (IsSpywareType(item)) {
    const uint32_t otherwise = IsRemoved(answer) ? SpywareResult::kRemoved : SpywareResult::kFailed;
    // Quarantine comes first, because a virus-type answer can be both quarantined and deleted. An
    // answer that is neither counts as failed.
    item.result = quarantined ? SpywareResult::kQuarantined : otherwise;
  } else if (IsFailedSpyware(answer) || !(quarantined || IsRemoved(answer))) {
    item.result = RESULT_NOT_CHANGED;
  } else {
    item.result = RESULT_DELETED;
    // IsQuarantined needs this flag beside RESULT_DELETED to recognise a virus-type item.
    // TakeOverAnswer has already replaced the flags; if it did so afterwards, this bit could be
    // lost.
    if (quarantined) item.actionFlags |= ActionFlag::kQuarantined;
  }
}

}  // namespace

ItemKind KindOf(const DetectedItem& item) {
  // The type is tested first, so a spyware-type item is never Suspected, whatever its flags.
  if (IsSpywareType(item)) return IsRiskware(item.raw) ? ItemKind::Riskware : ItemKind::Spyware;
  return IsSuspectedItem(item) ? ItemKind::Suspected : ItemKind::Virus;
}

bool IsSpywareType(const DetectedItem& item) { return !item.raw.IsEmpty(RawBlock::Field::Name); }

bool IsRiskware(const RawBlock& raw) {
  return raw.Get(RawBlock::Field::Type).EqualsNoCase("riskware");
}

bool IsSuspectedItem(const DetectedItem& item) {
  // Both bits are needed. TakeOverAnswer keeps the item's own kSuspected bit, so an answer cannot
  // change this result.
  return (item.actionFlags & ActionFlag::kSuspected) != 0 &&
         (item.itemFlags & ItemFlag::kHidden) != 0;
}

bool Allows(const DetectedItem& item, uint32_t flags) { return (item.allowedActions & flags) != 0; }

bool MayDisinfect(const DetectedItem& item) {
  return Allows(item, ActionFlag::kAllowDisinfect) && !IsDisinfectionImpossible(item);
}

bool IsActionImpossible(const DetectedItem& item) {
  return (item.itemFlags & ItemFlag::kNoAction) != 0;
}

bool IsDisinfectionImpossible(const DetectedItem& item) {
  return (item.itemFlags & ItemFlag::kNoDisinfection) != 0;
}

bool IsDriveItem(const DetectedItem& item) { return (item.itemFlags & ItemFlag::kDrive) != 0; }

bool IsDriveLikeItem(const DetectedItem& item) {
  return (item.itemFlags & ItemFlag::kDriveLike) != 0;
}

bool HasSpywareFlag(const DetectedItem& item, uint32_t flag) {
  return (item.raw.Get(RawBlock::Word::SpywareFlags) & flag) != 0;
}

bool IsUntouchableKind(const DetectedItem& item) {
  // The kind is a number in the top bits, not a flag, so it is shifted down past the flags and
  // compared as a whole.
  return item.itemFlags >> QVAV_ITEM_KIND_SHIFT == QVAV_ITEM_KIND_UNTOUCHABLE;
}

bool IsQuarantined(const DetectedItem& item) {
  if (IsSpywareType(item)) {
    // The Handled word counts even without the result bit, which is why TakeOverAnswer copies it
    // along with the result.
    return (item.result & SpywareResult::kQuarantined) != 0 ||
           item.raw.Get(RawBlock::Word::Handled) != 0;
  }
  // The flag alone is not enough: with RESULT_RENAMED, for instance, the item does not count as
  // quarantined.
  return (item.actionFlags & ActionFlag::kQuarantined) != 0 &&
         (item.result == RESULT_DELETED || item.result == RESULT_NOT_CHANGED);
}

bool IsRemoved(const DetectedItem& item) {
  return IsSpywareType(item) ? (item.result & SpywareResult::kRemoved) != 0
                             : item.result == RESULT_DELETED;
}

bool IsFailedSpyware(const DetectedItem& item) {
  return IsSpywareType(item) && (item.result & SpywareResult::kFailed) != 0;
}

bool IsItemResolved(const DetectedItem& item) {
  return IsSpywareType(item) ? IsSpywareResolved(item) : IsVirusResolved(item);
}

void TakeOverAnswer(DetectedItem& item, const DetectedItem& answer) {
  if (!answer.threatName.IsEmpty()) item.threatName = answer.threatName;
  item.statusReported = answer.statusReported;
  // Once set, this stays set, whatever later answers say.
  item.restartRequired = item.restartRequired || answer.restartRequired;
  // An answer does not move its item to another step.
  item.actionFlags =
      (answer.actionFlags & ~ActionFlag::kSuspected) | (item.actionFlags & ActionFlag::kSuspected);
  item.done = true;
  item.setback = Setback::None;
  // Tests the item's earlier result, not the answer's. A failed item keeps its result, error code
  // and Handled word, but has already taken the name, flags and restart state above.
  if (IsFailedSpyware(item)) return;
  // The answer's own reason for a failure, such as the incomplete removal of an action result.
  if (answer.errorCode != 0) item.errorCode = answer.errorCode;

  if (IsSpywareType(item) != IsSpywareType(answer)) {
    TakeResultOfOtherType(item, answer);
    return;
  }
  item.result = answer.result;
  item.raw.Set(RawBlock::Word::Handled, answer.raw.Get(RawBlock::Word::Handled));
}

std::optional<CString> DescribeScore(const DetectedItem& item) {
  // The word is unsigned, so it is cast before it is compared with the signed kNoScore.
  const auto score = static_cast<int32_t>(item.raw.Get(RawBlock::Word::Score));
  if (score == kNoScore) return std::nullopt;
  return Format("%ld/10", score);
}

Text ActionLabel(uint32_t action) {
  switch (action) {
    case ACTION_NONE: return Text::ActionNone;
    case ACTION_DISINFECT: return Text::ActionDisinfect;
    case ACTION_DELETE: return Text::ActionDelete;
    case ACTION_RENAME: return Text::ActionRename;
    case ACTION_QUARANTINE: return Text::ActionQuarantine;
    case ACTION_EXCLUDE: return Text::ActionExclude;
    default: return Text::ResultUnknown;
  }
}

Text FailureReason(uint32_t errorCode) {
  // Windows' codes and the service's own share this switch, so their numbers must differ; equal
  // ones would not compile.
  switch (errorCode) {
    case ActionError::kRestartNeeded: return Text::RestartNeeded;
    case ERROR_FILE_NOT_FOUND:
    case ActionError::kNotFound: return Text::ReasonNotFound;
    case ERROR_ACCESS_DENIED:
    case ActionError::kAccessDenied: return Text::ReasonAccessDenied;
    case ActionError::kIncomplete:
    case ActionError::kPartlyRemoved: return Text::ReasonRemovalIncomplete;
    default: return Text::ReasonRemovalFailed;
  }
}

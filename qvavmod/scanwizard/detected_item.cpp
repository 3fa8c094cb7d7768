/*
 * Sorts a detected item into one of four kinds and judges from its flags, raw block and result
 * code whether it has been dealt with. A filled Name field in the raw block makes an item
 * spyware-type, which decides how its result is read: kRemoved and kQuarantined are bits there,
 * while a virus-type result is one code compared whole. KindOf and IsItemResolved therefore ask
 * IsSpywareType before anything else.
 */
#include "qvavmod/scanwizard/detected_item.h"

#include "framework/win32.h"

namespace {

constexpr uint32_t kUntouchableObjectKind = 3;

bool IsVirusResolved(const DetectedItem& item) {
  switch (item.requestedAction) {
    case ACTION_QUARANTINE: return IsQuarantined(item);
    case ACTION_DISINFECT:
      // A file renamed in place of being disinfected counts as resolved, but one deleted in its
      // place does not.
      return item.result == RESULT_DISINFECTED || item.result == RESULT_RENAMED;
    case ACTION_DELETE: return item.result == RESULT_DELETED;
    case ACTION_RENAME: return item.result == RESULT_RENAMED;
    case ACTION_NONE: return item.result == RESULT_NONE || item.result == RESULT_NOT_CHANGED;
    default: return false;
  }
}

bool IsSpywareResolved(const DetectedItem& item) {
  switch (item.requestedAction) {
    case ACTION_DELETE: return (item.result & SpywareResult::kRemoved) != 0;
    case ACTION_QUARANTINE: return IsQuarantined(item);
    case ACTION_NONE:
      // Compared whole, unlike under ACTION_DELETE: with no action requested, kRemoved together
      // with another bit does not count.
      return item.result == RESULT_NONE || item.result == SpywareResult::kRemoved ||
             item.result == RESULT_EXCLUDED;
    default: return false;
  }
}

}  // namespace

ItemKind KindOf(const DetectedItem& item) {
  if (IsSpywareType(item)) return IsRiskware(item.raw) ? ItemKind::Riskware : ItemKind::Spyware;
  return IsSuspectedItem(item) ? ItemKind::Suspected : ItemKind::Virus;
}

bool IsSpywareType(const DetectedItem& item) { return !item.raw.IsEmpty(RawBlock::Field::Name); }

bool IsRiskware(const RawBlock& raw) {
  return raw.Get(RawBlock::Field::Type).EqualsNoCase("riskware");
}

bool IsSuspectedItem(const DetectedItem& item) {
  return (item.actionFlags & ActionFlag::kSuspected) != 0 &&
         (item.itemFlags & ItemFlag::kHidden) != 0;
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

// The object kind is the upper 16 bits read as a number, not a flag: 0x00030000 matches,
// 0x00070000 does not, although it contains both bits of 3.
bool IsUntouchableKind(const DetectedItem& item) {
  return HIWORD(item.itemFlags) == kUntouchableObjectKind;
}

bool IsQuarantined(const DetectedItem& item) {
  if (IsSpywareType(item)) {
    return (item.result & SpywareResult::kQuarantined) != 0 ||
           item.raw.Get(RawBlock::Word::Handled) != 0;
  }
  // The flag alone is not enough: with RESULT_RENAMED, for instance, the item does not count as
  // quarantined.
  return (item.actionFlags & ActionFlag::kQuarantined) != 0 &&
         (item.result == RESULT_DELETED || item.result == RESULT_NOT_CHANGED);
}

bool IsItemResolved(const DetectedItem& item) {
  return IsSpywareType(item) ? IsSpywareResolved(item) : IsVirusResolved(item);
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
  // Windows errors and ActionError codes meet in one switch: 2 and 60009 both give ReasonNotFound,
  // 5 and 60010 both give ReasonAccessDenied.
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

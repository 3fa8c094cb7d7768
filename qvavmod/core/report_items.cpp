/*
 * Brings detections, spyware reports and action results into one item type. Detections and action
 * results share a helper that copies their common fields, while a spyware report hands over its
 * raw block whole and has its state read from the result bits. What the service says later of an
 * action is written into the existing item, in a form that depends on whether the item is
 * spyware-type.
 */
#include "qvavmod/core/report_items.h"

#include <array>

#include "qvavmod/system/verify_path.h"
#include "sdk/qvavmsg.h"

namespace {

constexpr size_t kRebuiltPathSize = 1024;

struct Preset {
  uint32_t kind;
  uint32_t allowedFlag;
  uint32_t action;
};

constexpr Preset kPresets[] = {
    {ActionFlag::kPresetQuarantine, ActionFlag::kAllowQuarantine, ACTION_QUARANTINE},
    {ActionFlag::kPresetRename, ActionFlag::kAllowRename, ACTION_RENAME},
    {ActionFlag::kPresetDisinfect, ActionFlag::kAllowDisinfect, ACTION_DISINFECT},
    {ActionFlag::kPresetDelete, ActionFlag::kAllowDelete, ACTION_DELETE},
};

uint32_t PresetAction(uint32_t actionFlags) {
  for (const auto& [kind, allowedFlag, action] : kPresets) {
    // The masked bits are compared as one value, and the preset counts only if the report also
    // allows that action: a delete preset without `kAllowDelete` gives `ACTION_NONE`.
    if ((actionFlags & ActionFlag::kPresetMask) == kind && (actionFlags & allowedFlag) != 0) {
      return action;
    }
  }
  return ACTION_NONE;
}

bool IsDrive(const InfectionReport& report) {
  if (report.objectType >= QVAV_OBJECT_TYPE_FIRST_DRIVE &&
      report.objectType <= QVAV_OBJECT_TYPE_LAST_DRIVE) {
    return true;
  }
  const std::string_view path = report.objectPath;
  if (path.empty()) return false;
  const bool letter = (path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z');
  // "C:" and "C:\" are drives; "C" alone leaves an empty rest and "C:\x" a longer one, so neither
  // is.
  return letter && (path.substr(1) == ":" || path.substr(1) == ":\\");
}

CString UsablePath(const CString& path) {
  if (!path.Contains('?')) return path;
  std::array<char, kRebuiltPathSize> rebuilt{};
  // When the lookup fails, the item keeps the reported path, question marks included.
  return VerifyPath(path, rebuilt, true) ? CString(rebuilt.data()) : path;
}

// What a detection and the result of an action have in common.
DetectedItem ItemOfReport(const InfectionReport& report) {
  DetectedItem item;
  item.objectName = report.objectPath;
  item.threatName = report.infectionName;
  item.itemFlags = report.itemFlags;
  item.result = report.result;
  item.restartRequired = (report.actionFlags & ActionFlag::kRestartNeeded) != 0;
  item.actionFlags = report.actionFlags;
  return item;
}

}  // namespace

DetectedItem ItemOfInfection(const InfectionReport& report, bool inScanMessage) {
  DetectedItem item = ItemOfReport(report);
  // Only a detection has its path looked up; an action result keeps the one that `ItemOfReport`
  // copied.
  item.objectName = UsablePath(report.objectPath);
  item.detailText = report.secondText;
  item.allowedActions = report.actionFlags & ActionFlag::kAllowedMask;
  item.requestedAction = PresetAction(report.actionFlags);
  if (inScanMessage) item.raw.Set(RawBlock::Word::FindingTask, report.taskId);
  if (IsDrive(report)) item.itemFlags |= ItemFlag::kDrive;
  return item;
}

DetectedItem ItemOfSpyware(const SpywareItemReport& report) {
  DetectedItem item;
  item.objectName = report.raw.Get(RawBlock::Field::Name);
  item.threatName = report.raw.Get(RawBlock::Field::Category);
  item.itemFlags = ItemFlag::kSpyware;
  item.raw = report.raw;
  // It is the name in the raw block that makes an item spyware-type.
  if (item.objectName.IsEmpty()) {
    // The blank goes into the item's copy of the block only; `objectName` stays empty.
    const auto name = std::span(item.raw.bytes).subspan(static_cast<size_t>(RawBlock::Field::Name));
    name[0] = ' ';
    name[1] = '\0';
  }

  const uint32_t bits = report.raw.Get(RawBlock::Word::ResultBits);
  // Done wins over failed: a report with both the removed and the failed bit is done, with no
  // reported status. A `Handled` word other than 0 is enough even without result bits.
  item.done = (bits & (SpywareResult::kRemoved | SpywareResult::kQuarantined)) != 0 ||
              report.raw.Get(RawBlock::Word::Handled) != 0;
  item.statusReported = !item.done && (bits & SpywareResult::kFailed) != 0;
  // Bits that say neither done nor failed are not taken over as a result.
  item.result = item.done || item.statusReported ? bits : RESULT_NONE;
  return item;
}

DetectedItem ItemOfActionResult(const ItemActionResultRecord& record) {
  DetectedItem item = ItemOfReport(record.report);
  item.statusReported = true;
  // `ApplyActionStatus` replaces this only for a code that is neither 0 nor `kRestartNeeded`.
  item.errorCode = ActionError::kIncomplete;
  item.raw.Set(RawBlock::Word::FindingTask, record.taskId);
  return item;
}

void ApplyActionStatus(DetectedItem& item, uint32_t code) {
  item.statusReported = true;
  // A needed restart is no failure, so the error code and the result stay as they were; code 0
  // changes nothing but `statusReported`.
  if (code == ActionError::kRestartNeeded) {
    item.restartRequired = true;
  } else if (code != 0) {
    item.errorCode = code;
    // For a virus-type item the failed bit would read "deleted", and this flag "quarantined".
    item.result = IsSpywareType(item) ? SpywareResult::kFailed : RESULT_NOT_CHANGED;
    item.actionFlags &= ~ActionFlag::kQuarantined;
  }
}

bool IsTrackingCookie(const DetectedItem& item) {
  return item.raw.Get(RawBlock::Field::Category).EqualsNoCase("tracking cookie") &&
         item.raw.Get(RawBlock::Field::Type).EqualsNoCase("cookie");
}

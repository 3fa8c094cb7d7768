// One detected object, the codes of its actions and results, and the rules that read them.
// A plain value; the lists that hold it belong to the UI thread.
#pragma once

#include <cstdint>
#include <optional>

#include "framework/cstring.h"
#include "qvavmod/bus/scan_records.h"
#include "qvavmod/resources/text_ids.h"
#include "sdk/qvavmsg.h"

inline constexpr uint32_t ACTION_NONE = QVAV_ACTION_NONE;
inline constexpr uint32_t ACTION_DISINFECT = QVAV_ACTION_DISINFECT;
inline constexpr uint32_t ACTION_DELETE = QVAV_ACTION_DELETE;
inline constexpr uint32_t ACTION_RENAME = QVAV_ACTION_RENAME;
inline constexpr uint32_t ACTION_QUARANTINE = QVAV_ACTION_QUARANTINE;
// Never sent to the service: the module writes the exclusion to policy itself.
inline constexpr uint32_t ACTION_EXCLUDE = 1138;
// For a whole scan only: the service reports what it finds and leaves the choice to the user.
inline constexpr uint32_t kActionReportOnly = QVAV_ACTION_REPORT_ONLY;

// The result of a virus-type item.
inline constexpr uint32_t RESULT_NONE = QVAV_RESULT_NONE;
inline constexpr uint32_t RESULT_NOT_CHANGED = QVAV_RESULT_NOT_CHANGED;
inline constexpr uint32_t RESULT_DISINFECTED = QVAV_RESULT_DISINFECTED;
inline constexpr uint32_t RESULT_RENAMED = QVAV_RESULT_RENAMED;
inline constexpr uint32_t RESULT_DELETED = QVAV_RESULT_DELETED;
inline constexpr uint32_t RESULT_EXCLUDED = 8;  // Of either type, and set by the module itself.

// The result bits of a spyware-type item.
namespace SpywareResult {
inline constexpr uint32_t kRemoved = QVAV_SPYWARE_RESULT_REMOVED;
inline constexpr uint32_t kQuarantined = QVAV_SPYWARE_RESULT_QUARANTINED;
inline constexpr uint32_t kFailed = QVAV_SPYWARE_RESULT_FAILED;
}  // namespace SpywareResult

namespace SpywareFlag {
inline constexpr uint32_t kNoAction = QVAV_SPYWARE_FLAG_NO_ACTION;
inline constexpr uint32_t kNameIsLocation = QVAV_SPYWARE_FLAG_NAME_IS_LOCATION;
}  // namespace SpywareFlag

namespace ItemFlag {
inline constexpr uint32_t kSpyware = QVAV_ITEM_FLAG_SPYWARE;
inline constexpr uint32_t kDrive = QVAV_ITEM_FLAG_DRIVE;
inline constexpr uint32_t kDriveLike = QVAV_ITEM_FLAG_DRIVE_LIKE;
inline constexpr uint32_t kNoAction = QVAV_ITEM_FLAG_NO_ACTION;
inline constexpr uint32_t kNoDisinfection = QVAV_ITEM_FLAG_NO_DISINFECTION;
inline constexpr uint32_t kHidden = QVAV_ITEM_FLAG_HIDDEN;
}  // namespace ItemFlag

namespace ActionFlag {
inline constexpr uint32_t kRestartNeeded = QVAV_ACTION_FLAG_RESTART_NEEDED;
inline constexpr uint32_t kSuspected = QVAV_ACTION_FLAG_SUSPECTED;
inline constexpr uint32_t kPresetMask = QVAV_ACTION_FLAG_PRESET_MASK;
inline constexpr uint32_t kPresetDisinfect = QVAV_ACTION_FLAG_PRESET_DISINFECT;
inline constexpr uint32_t kPresetDelete = QVAV_ACTION_FLAG_PRESET_DELETE;
inline constexpr uint32_t kPresetRename = QVAV_ACTION_FLAG_PRESET_RENAME;
inline constexpr uint32_t kPresetQuarantine = QVAV_ACTION_FLAG_PRESET_QUARANTINE;
inline constexpr uint32_t kAllowedMask = QVAV_ACTION_FLAG_ALLOWED_MASK;
inline constexpr uint32_t kAllowDisinfect = QVAV_ACTION_FLAG_ALLOW_DISINFECT;
inline constexpr uint32_t kAllowDelete = QVAV_ACTION_FLAG_ALLOW_DELETE;
inline constexpr uint32_t kAllowRename = QVAV_ACTION_FLAG_ALLOW_RENAME;
inline constexpr uint32_t kAllowQuarantine = QVAV_ACTION_FLAG_ALLOW_QUARANTINE;
inline constexpr uint32_t kQuarantined = QVAV_ACTION_FLAG_QUARANTINED;
}  // namespace ActionFlag

// The service's own error codes; others are those of Windows.
namespace ActionError {
inline constexpr uint32_t kIncomplete = QVAV_ERROR_INCOMPLETE;
inline constexpr uint32_t kRestartNeeded = QVAV_ERROR_RESTART_NEEDED;
inline constexpr uint32_t kPartlyRemoved = QVAV_ERROR_PARTLY_REMOVED;
inline constexpr uint32_t kNotFound = QVAV_ERROR_NOT_FOUND;
inline constexpr uint32_t kAccessDenied = QVAV_ERROR_ACCESS_DENIED;
}  // namespace ActionError

inline constexpr int32_t kNoScore = QVAV_SPYWARE_NO_SCORE;

using ItemId = uint32_t;
inline constexpr ItemId kNoItem = 0;

// Why the wizard has no answer for an item.
enum class Setback {
  None,
  NotSent,     // Its phase ended before its turn.
  Unanswered,  // Its phase was stopped while its request was out.
  ExclusionRefused,
};

struct DetectedItem {
  CString objectName;
  CString threatName;
  CString detailText;
  uint32_t itemFlags = 0;
  uint32_t requestedAction = ACTION_NONE;
  uint32_t result = RESULT_NONE;
  bool statusReported = false;
  bool done = false;
  bool restartRequired = false;
  // 0 for none, kUnknownTask until the task is announced. In a list, only the list changes it.
  uint32_t actionTaskId = 0;
  uint32_t allowedActions = 0;
  uint32_t actionFlags = 0;
  uint32_t errorCode = 0;
  RawBlock raw;
  // Given by the first list that takes the item and kept by copies. Rows and requests name the item
  // by it, since positions shift and names repeat.
  ItemId id = kNoItem;
  Setback setback = Setback::None;
};

// The kinds that the wizard walks through, in its order.
enum class ItemKind { Virus, Spyware, Riskware, Suspected };

[[nodiscard]] ItemKind KindOf(const DetectedItem& item);
// Spyware and riskware; every other item is virus-type.
[[nodiscard]] bool IsSpywareType(const DetectedItem& item);
[[nodiscard]] bool IsRiskware(const RawBlock& raw);
[[nodiscard]] bool IsSuspectedItem(const DetectedItem& item);
// Any of the `ActionFlag::kAllow...` bits in `flags`.
[[nodiscard]] bool Allows(const DetectedItem& item, uint32_t flags);
// It is allowed, and the object is of a kind that can be disinfected.
[[nodiscard]] bool MayDisinfect(const DetectedItem& item);
[[nodiscard]] bool IsActionImpossible(const DetectedItem& item);
[[nodiscard]] bool IsDisinfectionImpossible(const DetectedItem& item);
[[nodiscard]] bool IsDriveItem(const DetectedItem& item);
[[nodiscard]] bool IsDriveLikeItem(const DetectedItem& item);
[[nodiscard]] bool HasSpywareFlag(const DetectedItem& item, uint32_t flag);
// The object is of the kind whose failures have the reason `Text::ReasonObjectKind`.
[[nodiscard]] bool IsUntouchableKind(const DetectedItem& item);

// What the result says of the object, whatever was asked for.
[[nodiscard]] bool IsQuarantined(const DetectedItem& item);
[[nodiscard]] bool IsRemoved(const DetectedItem& item);
[[nodiscard]] bool IsFailedSpyware(const DetectedItem& item);

// The requested action has succeeded, or nothing was requested and nothing failed.
[[nodiscard]] bool IsItemResolved(const DetectedItem& item);

// The item is done afterwards. A spyware-type item that has failed stays so.
void TakeOverAnswer(DetectedItem& item, const DetectedItem& answer);

// Such as "7/10". Nothing for a spyware-type item that has no score.
[[nodiscard]] std::optional<CString> DescribeScore(const DetectedItem& item);
[[nodiscard]] Text ActionLabel(uint32_t action);
// Why the action on a spyware-type item failed.
[[nodiscard]] Text FailureReason(uint32_t errorCode);

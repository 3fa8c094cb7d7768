// The anti-virus service's records as plain values. Each is decoded once, on the pump thread; one
// that is too short for the fields that are read, or has a text that does not end inside it, gives
// nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "framework/cstring.h"
#include "sdk/qvavmsg.h"

// Detections outside any scan belong to this task.
inline constexpr uint32_t kRealTimeTask = QVAV_TASK_REAL_TIME;
// A task that was asked for and has not been announced yet.
inline constexpr uint32_t kUnknownTask = QVAV_TASK_UNKNOWN;

// The option flags of a scan request, and of the task that it starts.
namespace ScanOption {
inline constexpr uint32_t kFixedDrives = QVAV_OPTION_FIXED_DRIVES;  // The virus part of a scan.
inline constexpr uint32_t kRemovableDrives = QVAV_OPTION_REMOVABLE_DRIVES;
inline constexpr uint32_t kTargets = QVAV_OPTION_TARGETS;
inline constexpr uint32_t kBootAreas = QVAV_OPTION_BOOT_AREAS;
inline constexpr uint32_t kVirusDisinfect = QVAV_OPTION_VIRUS_DISINFECT;
inline constexpr uint32_t kVirusDelete = QVAV_OPTION_VIRUS_DELETE;
inline constexpr uint32_t kVirusRename = QVAV_OPTION_VIRUS_RENAME;
inline constexpr uint32_t kVirusReportOnly = QVAV_OPTION_VIRUS_REPORT_ONLY;
inline constexpr uint32_t kRecentTarget = QVAV_OPTION_RECENT_TARGET;
inline constexpr uint32_t kSpyware = QVAV_OPTION_SPYWARE;
inline constexpr uint32_t kSpywareQuarantine = QVAV_OPTION_SPYWARE_QUARANTINE;
inline constexpr uint32_t kSpywareDelete = QVAV_OPTION_SPYWARE_DELETE;
inline constexpr uint32_t kSpywareReportOnly = QVAV_OPTION_SPYWARE_REPORT_ONLY;
inline constexpr uint32_t kHiddenObjects = QVAV_OPTION_HIDDEN_OBJECTS;
// Always together with kVirusDelete.
inline constexpr uint32_t kVirusQuarantine = QVAV_OPTION_VIRUS_QUARANTINE;
// With kRecentTarget, the bits from here up hold the index of the recent target.
inline constexpr int kRecentTargetShift = QVAV_OPTION_RECENT_TARGET_SHIFT;
// In place of the flags: the task carries out item actions.
inline constexpr uint32_t kItemAction = QVAV_OPTION_ITEM_ACTION;
}  // namespace ScanOption

namespace ScanKind {
inline constexpr uint32_t kTargets = QVAV_SCAN_KIND_TARGETS;
inline constexpr uint32_t kSpyware = QVAV_SCAN_KIND_SPYWARE;
inline constexpr uint32_t kHiddenObjects = QVAV_SCAN_KIND_HIDDEN_OBJECTS;
}  // namespace ScanKind

struct InfectionReport {
  static constexpr uint32_t kSkippedKind = QVAV_REPORT_KIND_SKIPPED;

  uint32_t taskId = 0;
  CString objectPath;
  uint32_t result = 0;
  uint32_t reportKind = 0;
  uint32_t objectType = 0;
  CString infectionName;
  CString secondText;
  uint32_t itemFlags = 0;
  uint32_t actionFlags = 0;
};

// The body of a spyware report, which goes back to the service with the item's action.
class RawBlock {
 public:
  static constexpr size_t kSize = QVAV_SPYWARE_BLOCK_SIZE;

  enum class Word {
    FindingTask = QVAV_SPYWARE_BLOCK_OFFSET_FINDING_TASK,
    ResultBits = QVAV_SPYWARE_BLOCK_OFFSET_RESULT,
    Handled = QVAV_SPYWARE_BLOCK_OFFSET_HANDLED,
    SpywareFlags = QVAV_SPYWARE_BLOCK_OFFSET_FLAGS,
    Score = QVAV_SPYWARE_BLOCK_OFFSET_SCORE
  };
  enum class Field {
    Type = QVAV_SPYWARE_BLOCK_OFFSET_TYPE,
    ExclusionText = QVAV_SPYWARE_BLOCK_OFFSET_EXCLUSION_TEXT,
    Category = QVAV_SPYWARE_BLOCK_OFFSET_CATEGORY,
    ExclusionKey = QVAV_SPYWARE_BLOCK_OFFSET_EXCLUSION_KEY,
    Name = QVAV_SPYWARE_BLOCK_OFFSET_NAME
  };

  [[nodiscard]] uint32_t Get(Word word) const;
  void Set(Word word, uint32_t value);
  // Up to its NUL, and never past the end of the block.
  [[nodiscard]] CString Get(Field field) const;
  [[nodiscard]] bool IsEmpty(Field field) const { return bytes[static_cast<size_t>(field)] == 0; }

  std::array<uint8_t, kSize> bytes{};
};

struct SpywareItemReport {
  uint32_t taskId = 0;
  RawBlock raw;
};

struct ScanStartRecord {
  uint32_t taskId = 0;
  uint32_t scanKind = 0;
  uint32_t options = 0;
  uint32_t targetCount = 0;
  std::vector<CString> targets;
};

struct ScanTaskStartRecord {
  uint32_t taskId = 0;
  uint32_t options = 0;
};

struct ScanTaskInfoRecord {
  uint32_t targetCount = 0;
  uint32_t pageTaskId = 0;  // The task whose items are acted on; kUnknownTask for a scan.
  uint32_t virusAction = 0;
  uint32_t taskId = 0;
  uint32_t labelChoice = 0;
  uint8_t flags = 0;
  std::vector<CString> targets;
};

struct ScanStatisticsRecord {
  uint32_t taskId = 0;
  uint32_t endCode = 0;
  uint32_t kind = 0;
  uint32_t scanned = 0;
  uint32_t infected = 0;
  uint32_t handled1 = 0;
  uint32_t handled2 = 0;
  uint32_t handled3 = 0;
  uint32_t handled4 = 0;
  CString objectName;
};

struct ScanObjectRecord {
  uint32_t taskId = 0;
  uint32_t options = 0;
  uint32_t scanned = 0;
  CString objectName;
};

struct ScanFinishedRecord {
  uint32_t taskId = 0;
  uint32_t options = 0;
  uint32_t scanned = 0;
  uint32_t endStatus = 0;
};

struct ItemActionStatusRecord {
  uint32_t taskId = 0;
  uint32_t code = 0;
};

struct ItemActionResultRecord {
  uint32_t taskId = 0;
  uint32_t options = 0;
  InfectionReport report;
};

struct ScanReportPathRecord {
  uint32_t taskId = 0;
  CString path;
};

// Another program's request for a scan.
struct ScanCommand {
  static constexpr uint32_t kPathType = QVAV_SCAN_COMMAND_PATHS;

  uint32_t type = 0;
  uint32_t callerProcessId = 0;
  uint32_t callerToken = 0;
  CString path;  // Only with kPathType.
};

// The service's question whether a scan may start.
struct ScanStartQuery {
  std::span<const uint8_t> startRecord;  // Points into the message.
  uint32_t options = 0;
};

using RecordBytes = std::span<const uint8_t>;

[[nodiscard]] std::optional<ScanStartQuery> DecodeScanStartQuery(RecordBytes data);
[[nodiscard]] std::optional<ScanStartRecord> DecodeScanStart(RecordBytes data);
[[nodiscard]] std::optional<ScanTaskStartRecord> DecodeScanTaskStart(RecordBytes data);
[[nodiscard]] std::optional<ScanTaskInfoRecord> DecodeScanTaskInfo(RecordBytes data);
[[nodiscard]] std::optional<ScanObjectRecord> DecodeScanObject(RecordBytes data);
[[nodiscard]] std::optional<ScanFinishedRecord> DecodeScanFinished(RecordBytes data);
[[nodiscard]] std::optional<ScanReportPathRecord> DecodeScanReportPath(RecordBytes data);
[[nodiscard]] std::optional<SpywareItemReport> DecodeSpywareItemReport(RecordBytes data);
[[nodiscard]] std::optional<ItemActionStatusRecord> DecodeItemActionStatus(RecordBytes data);
[[nodiscard]] std::optional<ItemActionResultRecord> DecodeItemActionResult(RecordBytes data);
[[nodiscard]] std::optional<ScanCommand> DecodeScanCommand(RecordBytes data);

// These two come bare, or behind the three words that begin a task's message.
[[nodiscard]] std::optional<ScanStatisticsRecord> DecodeScanStatistics(RecordBytes data);
[[nodiscard]] std::optional<ScanStatisticsRecord> DecodeScanProgress(RecordBytes data);
[[nodiscard]] std::optional<InfectionReport> DecodeInfectionReport(RecordBytes data);
[[nodiscard]] std::optional<InfectionReport> DecodeScanInfection(RecordBytes data);

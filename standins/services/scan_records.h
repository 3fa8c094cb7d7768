// What the user-interface module is told, as plain values whose defaults fit together into one
// full check. Name only what differs: `Encode(Infection{.path = "C:\\a.exe"})`.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/cstring.h"
#include "standins/services/messages.h"
#include "standins/services/scan_codes.h"

namespace standin {

// The tasks that the service makes up itself have higher ids.
constexpr uint32_t kDefaultTask = 7;

struct ScanStart {
  uint32_t id = MSG_SCAN_START_QUERY;  // Or MSG_SCAN_STARTED.
  uint32_t task = kDefaultTask;
  uint32_t kind = kind::kTargets | kind::kSpyware | kind::kHidden;
  uint32_t options = option::kFullCheck;
  std::vector<CString> targets{"C:\\"};
};

struct TaskStarted {
  uint32_t task = kDefaultTask;
  uint32_t options = option::kFullCheck;  // Or kItemAction.
};

// Begins a task that MSG_SCAN_TARGETS asked for.
struct TaskInfo {
  uint32_t task = kDefaultTask;
  uint32_t actsFor = kNoTask;  // For an item action, the task of the page whose items these are.
  uint32_t virusAction = ACTION_REPORT;
  uint32_t labelChoice = 0;
  uint8_t flags = option::kDiskettes;
  std::vector<CString> targets{"A:\\"};
};

struct ScanObject {
  uint32_t task = kDefaultTask;
  uint32_t options = option::kFullCheck;
  uint32_t scanned = 1;
  CString path = "C:\\Files\\letter.txt";
};

struct Statistics {
  uint32_t id = MSG_SCAN_PROGRESS;  // Or MSG_SCAN_PROGRESS_NOTICE, or MSG_SCAN_STATUS, which ends.
  uint32_t task = kDefaultTask;
  uint32_t status = 0;  // Or kStatusFailed.
  uint32_t kind = kTotals;
  uint32_t scanned = 0;
  uint32_t infected = 0;
  uint32_t handled1 = 0;
  uint32_t handled2 = 0;
  uint32_t handled3 = 0;
  uint32_t handled4 = 0;
  CString path{};
};

struct Infection {
  uint32_t id = MSG_SCAN_INFECTION;  // Or MSG_INFECTION_FOUND, or MSG_ITEM_ACTION_RESULT.
  uint32_t task = kDefaultTask;
  CString path = "C:\\Files\\infected.exe";
  CString name = "Sample.Virus.A";
  CString detail{};
  uint32_t result = RESULT_NONE;
  uint32_t reportKind = 0;  // Or kReportSkipped.
  uint32_t objectType = 0;
  uint32_t itemFlags = 0;
  uint32_t actionFlags = action_flag::kMayDoAll | action_flag::kPresetDisinfect;
  bool ofItemAction = true;  // Only MSG_ITEM_ACTION_RESULT says so.
};

struct Spyware {
  uint32_t task = kDefaultTask;
  CString path = "C:\\Files\\toolbar.dll";
  CString type = "adware";  // "riskware" makes it riskware.
  CString category = "SampleBar";
  uint32_t result = 0;
  bool handled = false;
  uint32_t flags = spyware_flag::kNameIsLocation;
  int score = 5;
  CString exclusionKey = "SampleBar";  // The first two columns of an exclusion row.
  CString exclusionNote = "file";
};

struct ActionStatus {
  uint32_t task = kDefaultTask;
  uint32_t code = 0;
};

struct ScanFinished {
  uint32_t task = kDefaultTask;
  uint32_t options = option::kFullCheck;  // Or kItemAction.
  uint32_t scanned = 0;                   // The page adds the last totals record's count.
  uint32_t status = kEndCompleted;
};

struct ReportPath {
  uint32_t task = kDefaultTask;
  CString path{};
};

struct UpdateResult {
  uint32_t code = 0;
  uint32_t detail = 0;
};

// What another program sends to ask for a scan.
struct ScanCommand {
  uint32_t type = option::kRecentTarget;  // The scan of `path`.
  uint32_t processId = 0;
  uint32_t token = 0;
  CString path{};
};

[[nodiscard]] Message Encode(const ScanStart& record);
[[nodiscard]] Message Encode(const TaskStarted& record);
[[nodiscard]] Message Encode(const TaskInfo& record);
[[nodiscard]] Message Encode(const ScanObject& record);
[[nodiscard]] Message Encode(const Statistics& record);
[[nodiscard]] Message Encode(const Infection& record);
[[nodiscard]] Message Encode(const Spyware& record);
[[nodiscard]] Message Encode(const ActionStatus& record);
[[nodiscard]] Message Encode(const ScanFinished& record);
[[nodiscard]] Message Encode(const ReportPath& record);
[[nodiscard]] Message Encode(const UpdateResult& record);
[[nodiscard]] Message Encode(const ScanCommand& record);

// The same infection as a suspected hidden file, and as found outside any scan.
[[nodiscard]] Infection AsSuspected(Infection infection);
[[nodiscard]] Infection AsRealTime(Infection infection);

// The item of a spyware report, from which the task and the results are missing.
[[nodiscard]] Spyware DecodeSpywareItem(const Bytes& report);

}  // namespace standin

// The codes and flags in the anti-virus service's records and requests.
#pragma once

#include <cstdint>

namespace standin {

// In place of a task id, or of the options of a task that carries out an item action.
constexpr uint32_t kNoTask = 0xFFFFFFFF;
constexpr uint32_t kItemAction = 0xFFFFFFFF;
// The task of a detection outside any scan.
constexpr uint32_t kRealTimeTask = 0;

constexpr uint32_t ACTION_NONE = 0;
constexpr uint32_t ACTION_DISINFECT = 2;
constexpr uint32_t ACTION_DELETE = 4;
constexpr uint32_t ACTION_RENAME = 6;
constexpr uint32_t ACTION_REPORT = 8;
constexpr uint32_t ACTION_QUARANTINE = 260;

constexpr uint32_t RESULT_NONE = 0;
constexpr uint32_t RESULT_NOT_CHANGED = 1;
constexpr uint32_t RESULT_DISINFECTED = 2;
constexpr uint32_t RESULT_RENAMED = 3;
constexpr uint32_t RESULT_DELETED = 4;

// The parts of a scan; a full check has the first two or all three.
namespace kind {
constexpr uint32_t kTargets = 1;
constexpr uint32_t kSpyware = 2;
constexpr uint32_t kHidden = 4;
}  // namespace kind

namespace option {
constexpr uint32_t kHardDisks = 0x2;
constexpr uint32_t kDiskettes = 0x4;
constexpr uint32_t kTarget = 0x8;
constexpr uint32_t kBootSectors = 0x10;
constexpr uint32_t kDisinfect = 0x40;
constexpr uint32_t kDelete = 0x80;
constexpr uint32_t kRename = 0x100;
constexpr uint32_t kReport = 0x200;
constexpr uint32_t kRecentTarget = 0x800;
constexpr uint32_t kSpyware = 0x1000;
constexpr uint32_t kSpywareQuarantine = 0x2000;
constexpr uint32_t kSpywareDelete = 0x4000;
constexpr uint32_t kSpywareReport = 0x8000;
constexpr uint32_t kHidden = 0x10000;
constexpr uint32_t kQuarantine = 0x20080;

// Every part, and nothing done without the user: the scan that leads to the whole wizard.
constexpr uint32_t kFullCheck =
    kHardDisks | kBootSectors | kSpyware | kHidden | kReport | kSpywareReport;
}  // namespace option

namespace item_flag {
constexpr uint32_t kNoAction = 0x10;
constexpr uint32_t kHidden = 0x40;
}  // namespace item_flag

namespace action_flag {
constexpr uint32_t kRestart = 0x10;
constexpr uint32_t kSuspected = 0x20;
constexpr uint32_t kPresetDisinfect = 0x200;
constexpr uint32_t kPresetDelete = 0x400;
constexpr uint32_t kPresetRename = 0x600;
constexpr uint32_t kPresetQuarantine = 0x700;
constexpr uint32_t kMayDisinfect = 0x2000;
constexpr uint32_t kMayDelete = 0x4000;
constexpr uint32_t kMayRename = 0x8000;
constexpr uint32_t kMayQuarantine = 0x10000;
constexpr uint32_t kMayDoAll = kMayDisinfect | kMayDelete | kMayRename | kMayQuarantine;
constexpr uint32_t kQuarantined = 0x20000;
}  // namespace action_flag

namespace spyware_result {
constexpr uint32_t kRemoved = 0x1;
constexpr uint32_t kQuarantined = 0x2;
constexpr uint32_t kFailed = 0x4;
}  // namespace spyware_result

namespace spyware_flag {
constexpr uint32_t kNoAction = 0x10000;
constexpr uint32_t kNameIsLocation = 0x20000;
}  // namespace spyware_flag

// The kind of an infection report that is about an object which could not be scanned.
constexpr uint32_t kReportSkipped = 3;

// The kind of a statistics record whose counts are those of the whole task so far.
constexpr uint32_t kTotals = 1;

// How a scan ended: in MSG_SCAN_FINISHED, and the one value that MSG_SCAN_STATUS has for it.
constexpr uint32_t kEndCompleted = 0;
constexpr uint32_t kEndFailed = 1;
constexpr uint32_t kEndCancelled = 2;
constexpr uint32_t kStatusFailed = 3;

// The code of an action status that is no Windows error code.
constexpr uint32_t kCodeRestartNeeded = 60002;

}  // namespace standin

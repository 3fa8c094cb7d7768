// What the module asks of the anti-virus service, and the rules that choose the option flags.
// Plain values and functions: no bus, no window; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "framework/cstring.h"
#include "qvavmod/items/detected_item.h"

// For whom the service scans. The token is a handle in that process.
struct CallerIdentity {
  uint32_t processId = 0;
  uint32_t token = 0;

  [[nodiscard]] bool IsSet() const { return processId != 0 && token != 0; }
};

// What policy says is to be done with the viruses and the spyware that a scan finds.
struct ScanActions {
  uint32_t virus = kActionReportOnly;
  uint32_t spyware = kActionReportOnly;
};

struct ScanRequest {
  // The option word has room for the indexes of so many recent targets.
  static constexpr size_t kRecentTargetLimit = 1 << (32 - ScanOption::kRecentTargetShift);

  uint32_t kind = 0;
  uint32_t taskOptions = 0;  // The service announces the task with these.
  uint32_t pageTaskId = 0;
  uint32_t options = 0;
  uint32_t spywareAction = ACTION_NONE;
  std::optional<RawBlock> spywareItem{};
  std::vector<CString> targets{};
  uint32_t size = 0;
};

[[nodiscard]] ScanRequest HardDisksRequest(ScanActions actions, std::vector<CString> roots);
[[nodiscard]] ScanRequest FullCheckRequest(ScanActions actions, std::vector<CString> roots,
                                           bool rootkitPart);
[[nodiscard]] ScanRequest RootkitRequest(ScanActions actions);
[[nodiscard]] ScanRequest SpywareRequest(ScanActions actions);
[[nodiscard]] ScanRequest FreeTargetRequest(ScanActions actions, const CString& target,
                                            size_t recentIndex, bool bootAreas);
[[nodiscard]] ScanRequest VirusItemRequest(const DetectedItem& item, uint32_t pageTaskId);
[[nodiscard]] ScanRequest SpywareItemRequest(const DetectedItem& item, uint32_t pageTaskId,
                                             uint32_t virusAction);

// The data of MSG_SCAN_REQUEST.
[[nodiscard]] std::vector<uint8_t> Encode(const ScanRequest& request, CallerIdentity caller);

class ScanOptions {
 public:
  void SetTargetId(int32_t id) { targetId = id; }
  void AddFlags(uint32_t more) { flags |= more; }
  void AddScanFlags(uint32_t more) { AddFlags(more); }
  void SetActionFlags(uint32_t action);
  void SetExtra(uint32_t value) { extra = value; }

  [[nodiscard]] uint32_t GetFlags() const { return flags; }
  [[nodiscard]] std::array<uint32_t, 3> GetWords() const {
    return {static_cast<uint32_t>(targetId), flags, extra};
  }

 private:
  int32_t targetId = -1;
  uint32_t flags = 0;
  uint32_t extra = 0;
};

struct ScanTargetBuffer {
  // For item actions, the task of the page whose items these are.
  uint32_t targetId = kUnknownTask;
  uint32_t options = 0;
  std::vector<CString> paths{};
};

// The data of MSG_SCAN_TARGETS.
[[nodiscard]] std::vector<uint8_t> Encode(const ScanTargetBuffer& buffer, CallerIdentity caller);

// The pieces between the semicolons. One that is empty or too long for the service, or lies beyond
// the length of a command, is left out: cut short, it would name something else.
[[nodiscard]] std::vector<CString> SplitTargets(const CString& paths);
[[nodiscard]] bool IsUsableTarget(const CString& target);

// The module's requests to the anti-virus service, decoded.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "framework/cstring.h"
#include "standins/services/messages.h"
#include "standins/services/scan_records.h"

namespace standin {

// A scan or an item action, from MSG_SCAN_REQUEST or MSG_SCAN_TARGETS. The second has no kind,
// no spyware action and no spyware item.
struct ScanRequest {
  uint32_t id = MSG_SCAN_REQUEST;
  uint32_t kind = 0;
  uint32_t processId = 0;
  uint32_t token = 0;
  uint32_t taskOptions = 0;  // What the task is announced with; kItemAction for an item action.
  uint32_t actsFor = 0;      // For an item action, the task of the page whose item it is.
  uint32_t options = 0;
  uint32_t spywareAction = 0;
  std::optional<Spyware> spywareItem{};
  std::vector<CString> targets{};

  [[nodiscard]] bool IsItemAction() const { return taskOptions == kItemAction; }
  // The action code that the options ask for.
  [[nodiscard]] uint32_t VirusAction() const;

  // Of an item action, of whichever type.
  [[nodiscard]] uint32_t ItemAction() const { return spywareItem ? spywareAction : VirusAction(); }
  [[nodiscard]] std::vector<CString> ItemPaths() const;
};

// Nothing when it is no such request, or its size or its target count is not true.
[[nodiscard]] std::optional<ScanRequest> DecodeScanRequest(const Message& message);

// The task that a stop, cancel, report, page-closed or results-closed message names.
[[nodiscard]] uint32_t TaskOf(const Message& message);

}  // namespace standin

// A sample that was found and what has been done about it, and the two ways of telling so: as a
// record for the module and as a report for the user. Any thread.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/cstring.h"
#include "standins/services/samples.h"
#include "standins/services/scan_records.h"

namespace standin {

struct Finding {
  CString path{};
  Sample sample{};
  uint32_t action = ACTION_NONE;  // The last one that was tried.
  uint32_t error = 0;             // Why it did not succeed.

  [[nodiscard]] bool WasDone(uint32_t code) const { return action == code && error == 0; }
  [[nodiscard]] bool NeedsRestart() const;
};

// An infection report goes as `infectionId`; spyware and riskware have only one message.
[[nodiscard]] Message EncodeFinding(const Finding& finding, uint32_t task, uint32_t infectionId);

// The counts of the virus-type findings.
[[nodiscard]] Statistics CountFindings(const std::vector<Finding>& findings);

struct ScanReport {
  std::vector<CString> targets{};
  uint32_t scanned = 0;
  uint32_t skipped = 0;
  std::vector<Finding> findings{};
};

[[nodiscard]] CString RenderHtml(const ScanReport& report);

}  // namespace standin

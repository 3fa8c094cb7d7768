// What the scan page says at the end of a scan, and whether the wizard follows. Plain rules.
#pragma once

#include <cstdint>
#include <optional>

#include "qvavmod/bus/scan_records.h"
#include "qvavmod/resources/text_ids.h"
#include "qvavmod/scanwizard/scan_counters.h"

struct ScanOutcome {
  Text ending = Text::ScanFailed;
  std::optional<Text> finding{};  // A second sentence.
  bool offersChoice = false;
};

[[nodiscard]] bool HasScanFailed(const ScanFinishedRecord& record);

// `items` are those of the scan: what is listed is never said not to have been found.
[[nodiscard]] ScanOutcome OutcomeOfFinish(const ScanFinishedRecord& record,
                                          const ScanCounters& counters,
                                          const DetectedItemList& items);

// For a scan that ends with a status message. `stopped`: the user has asked for the end.
[[nodiscard]] ScanOutcome OutcomeOfStatus(const ScanStatisticsRecord& record,
                                          const DetectedItemList& items, uint32_t taskVirusAction,
                                          bool stopped);

// Which labels, counter rows and wizard steps each kind of scan gets. Plain values and rules; each
// rule changes what its message tells and leaves the rest of the layout it is given.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "qvavmod/bus/scan_records.h"
#include "qvavmod/resources/text_ids.h"

// From the top. The template has the first three.
enum class RowPlace { First, Second, Third, Fourth };
inline constexpr size_t kRowPlaceCount = 4;

struct CounterRow {
  RowPlace place = RowPlace::First;
  bool shown = false;
  // The second label. Without it, or without the row, there is no second count.
  std::optional<Text> handled{};
  bool colon = true;
};

enum class TargetLine {
  Unchanged,
  FixedDrives,
  System,
  DrivesAndSystem,
  DrivesSystemAndHidden,
  HiddenItems,
  RecentTarget,
};

struct ScanLayout {
  Text scanType = Text::ScanTypeUnknown;
  TargetLine target = TargetLine::Unchanged;
  uint32_t options = 0;  // They name the recent target.
  CounterRow virus{RowPlace::First, true};
  CounterRow spyware{RowPlace::Second, true};
  CounterRow riskware{RowPlace::Third, false};
  CounterRow suspicious{RowPlace::Third, false};
  // The steps below the scan's own.
  std::vector<Text> steps{Text::StepViruses};
};

struct ScanSettings {
  bool riskwareExtension = false;
  bool customLabels = false;   // The scan-label policy is 0.
  bool hiddenObjects = false;  // The scan looks for them, and this user and system allow it.
  bool rootkitPart = false;    // Policy also has them shown.
};

[[nodiscard]] ScanLayout LayOutStartedScan(ScanLayout layout, const ScanStartRecord& record,
                                           const ScanSettings& settings);
[[nodiscard]] ScanLayout LayOutTask(ScanLayout layout, uint32_t options,
                                    const ScanSettings& settings);
[[nodiscard]] ScanLayout LayOutTaskInfo(ScanLayout layout, const ScanTaskInfoRecord& record);
// For a page whose labels were never set. `policyAction` is the action of manual scans.
[[nodiscard]] ScanLayout LayOutUnlabelledScan(ScanLayout layout, uint32_t options,
                                              const ScanSettings& settings, uint32_t policyAction);
[[nodiscard]] ScanLayout LayOutFailedScan(ScanLayout layout, uint32_t options,
                                          const ScanSettings& settings);

// The action code that the option flags ask for.
[[nodiscard]] uint32_t VirusActionOf(uint32_t options);

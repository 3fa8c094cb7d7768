/*
 * Chooses the closing sentence of a scan, an optional second sentence about what was found, and
 * whether the user gets a choice. One path starts from a finish record with counters, the other
 * from a status message; both also consult the item list. The choice is worked out apart from the
 * wording, so a stopped or failed scan can still offer it.
 */
#include "qvavmod/scanwizard/scan_outcome.h"

#include <algorithm>

#include "qvavmod/items/detected_item_list.h"

namespace {

constexpr uint32_t kEndCompleted = QVAV_SCAN_END_COMPLETED;
constexpr uint32_t kEndStopped = QVAV_SCAN_END_STOPPED;
// The end code of a status message.
constexpr uint32_t kStatusFailed = QVAV_STATISTICS_END_FAILED;

bool FoundAnything(const ScanCounters& found) {
  return found.virusCount > 0 || found.suspiciousCount > 0 || found.spywareFound > 0 ||
         found.spywareHandled > 0 || found.riskwareFound > 0 || found.riskwareHandled > 0;
}

// The first match wins, so the order carries the meaning. No virus and one suspicious object give
// FoundSuspicious; one virus that was not report-only together with one suspicious object gives
// FoundMalwareHandled.
Text FindingOfCompletedScan(const ScanCounters& found, uint32_t options) {
  const bool virusesLeft = (options & ScanOption::kVirusReportOnly) != 0;
  const bool spywareLeft = (options & ScanOption::kSpywareReportOnly) != 0;
  const bool noVirus = found.virusCount == 0;
  if (!FoundAnything(found)) return Text::FoundNothing;
  if (virusesLeft && !noVirus) return Text::FoundMalware;
  if (spywareLeft && found.spywareFound > 0) return Text::FoundMalware;
  if (spywareLeft && noVirus && found.riskwareFound > 0) return Text::FoundRiskware;
  if (found.spywareHandled > 0) return Text::FoundMalwareHandled;
  if (noVirus && found.suspiciousCount > 0) return Text::FoundSuspicious;
  if (noVirus && found.riskwareHandled > 0) return Text::FoundRiskwareHandled;
  return Text::FoundMalwareHandled;
}

// Takes no options, so a virus or spyware count gives FoundMalware whatever action was set.
Text FindingOfStoppedScan(const ScanCounters& found) {
  if (found.spywareFound > 0 || found.virusCount > 0) return Text::FoundMalware;
  if (found.suspiciousCount > 0) return Text::FoundSuspicious;
  if (found.riskwareFound > 0) return Text::FoundRiskwareHandled;
  if (found.spywareHandled > 0) return Text::FoundMalwareHandled;
  if (found.riskwareHandled > 0) return Text::FoundRiskwareHandled;
  return Text::FoundNothing;
}

Text FindingOfStatus(const ScanStatisticsRecord& record, const DetectedItemList& items,
                     bool reportOnly) {
  // The record's own count settles it. Only at zero are the items consulted, in fresh counters,
  // and then `reportOnly` has no say.
  if (record.infected > 0) return reportOnly ? Text::FoundMalware : Text::FoundMalwareHandled;
  ScanCounters found;
  found.CoverItems(items);
  return FindingOfStoppedScan(found);
}

// With fixed drives as well it is a full check, whose failure gets the general sentence.
bool IsSpywareScan(uint32_t options) {
  return (options & ScanOption::kSpyware) != 0 && (options & ScanOption::kFixedDrives) == 0;
}

bool HasPendingVirus(const DetectedItemList& items) {
  return std::ranges::any_of(
      items, [](const DetectedItem& item) { return !item.done && !IsSpywareType(item); });
}

bool LeavesChoice(uint32_t options, const ScanCounters& counters, const DetectedItemList& items) {
  // For viruses the list must still hold an unfinished item; a count alone is not enough. For
  // spyware and riskware the counters decide.
  if ((options & ScanOption::kVirusReportOnly) != 0 && HasPendingVirus(items)) return true;
  return (options & ScanOption::kSpywareReportOnly) != 0 &&
         (counters.spywareFound > 0 || counters.riskwareFound > 0);
}

}  // namespace

bool HasScanFailed(const ScanFinishedRecord& record) {
  // Every end code but these two counts as a failure, unknown ones included.
  return record.endStatus != kEndCompleted && record.endStatus != kEndStopped;
}

ScanOutcome OutcomeOfFinish(const ScanFinishedRecord& record, const ScanCounters& counters,
                            const DetectedItemList& items) {
  // Uses the counters as given, before the items are added to the copy below.
  const bool choice = LeavesChoice(record.options, counters, items);
  if (HasScanFailed(record)) {
    return {IsSpywareScan(record.options) ? Text::SpywareScanFailed : Text::ScanFailed, {}, choice};
  }
  // A copy, because the caller's counters must not change for the sake of the wording.
  ScanCounters found = counters;
  found.CoverItems(items);
  if (record.endStatus == kEndStopped) {
    return {Text::ScanStopped, FindingOfStoppedScan(found), choice};
  }
  return {Text::ScanFinished, FindingOfCompletedScan(found, record.options), choice};
}

ScanOutcome OutcomeOfStatus(const ScanStatisticsRecord& record, const DetectedItemList& items,
                            uint32_t taskVirusAction, bool stopped) {
  const bool reportOnly = taskVirusAction == kActionReportOnly;
  const bool choice = reportOnly && (record.infected > 0 || HasPendingVirus(items));
  const Text finding = FindingOfStatus(record, items, reportOnly);
  // Tested before the end code, so a scan the user stopped is called stopped even if its record
  // reports failure.
  if (stopped) return {Text::ScanStopped, finding, choice};
  // Here only the one failure code means failure; other codes count as finished.
  if (record.endCode != kStatusFailed) return {Text::ScanFinished, finding, choice};
  // A scan that has failed cannot vouch that there is nothing.
  if (finding == Text::FoundNothing) return {Text::ScanFailed, {}, choice};
  return {Text::ScanFailed, finding, choice};
}

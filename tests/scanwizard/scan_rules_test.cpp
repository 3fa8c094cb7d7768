/*
 * Checks the rules behind the scan page without a window or a service: how records add up to the
 * counts shown, which finding sums up a scan, and how a step's name is shortened. The counters
 * feed both sides, as GetShownCounts turns them into numbers for the page and the outcome
 * functions turn them, together with the list of items, into a finding. The tables and records are
 * chosen so that each expected value follows from a few small numbers.
 */
#include <vector>

#include "qvavmod/gui/text_fit.h"
#include "qvavmod/items/detected_item_list.h"
#include "qvavmod/scanwizard/scan_counters.h"
#include "qvavmod/scanwizard/scan_outcome.h"
#include "qvavmod/scanwizard/step_panel.h"
#include "tests/support/detected_items.h"
#include "tests/support/printing.h"

namespace {

constexpr uint32_t kTotals = 1;

// Fills in handled1 alone of the handled counts; fields that are not set here keep their defaults.
ScanStatisticsRecord Statistics(uint32_t kind, uint32_t scanned, uint32_t infected,
                                uint32_t handled) {
  ScanStatisticsRecord record;
  record.kind = kind;
  record.scanned = scanned;
  record.infected = infected;
  record.handled1 = handled;
  return record;
}

}  // namespace

TEST_CASE("totals leave out the increments and the suspected items") {
  // Kinds 3 and 4 are increments and are taken off the totals, while kind 2 is ignored. Scanned is
  // 112 - 5 - 7 = 100, plus 1000 objects. Found is 10 - 1 - 2 suspected = 7, and handled is 4 - 1
  // = 3. With ACTION_NONE the handled count equals the found one.
  ScanCounters counters{.suspiciousCount = 2, .objectCount = 1000};
  counters.CountStatistics(Statistics(3, 5, 1, 1));
  counters.CountStatistics(Statistics(4, 7, 0, 0));
  counters.CountStatistics(Statistics(2, 99, 99, 99));
  counters.CountStatistics(Statistics(kTotals, 112, 10, 4));

  const ShownCounts counts = GetShownCounts(counters, ACTION_DELETE);
  CHECK(counts.scanned == 1100);
  CHECK(counts.virus.found == 7);
  CHECK(counts.virus.handled == 3);
  CHECK(GetShownCounts(counters, ACTION_NONE).virus.handled == 7);

  SUBCASE("and an action task only adds to what was handled") {
    counters.CountActionStatistics(Statistics(kTotals, 1, 1, 1));
    CHECK(GetShownCounts(counters, ACTION_DELETE).virus.handled == 4);
    CHECK(counters.virusCount == 7);
    CHECK(counters.scannedCount == 100);
  }
}

TEST_CASE("no record makes a count negative or wraps it") {
  ScanCounters counters{.suspiciousCount = 3};
  // The increments exceed the totals that follow: 4 - 10 scanned and 1 - 3 suspected would be
  // negative, and unsigned numbers would wrap to huge ones.
  counters.CountStatistics(Statistics(3, 10, 0, 5));
  counters.CountStatistics(Statistics(kTotals, 4, 1, 2));
  ShownCounts counts = GetShownCounts(counters, ACTION_NONE);
  CHECK(counts.scanned == 0);
  CHECK(counts.virus.found == 0);
  CHECK(counts.virus.handled == 0);

  // The other end of the range: 15 - 10 leaves 5, which added to UINT32_MAX would wrap to 4. The
  // counts stop at INT32_MAX instead.
  counters.objectCount = UINT32_MAX;
  counters.CountStatistics(Statistics(kTotals, 15, UINT32_MAX, 0));
  counts = GetShownCounts(counters, ACTION_NONE);
  CHECK(counts.scanned == INT32_MAX);
  CHECK(counts.virus.found == INT32_MAX);
}

TEST_CASE("the finding of a scan is the first that applies") {
  constexpr uint32_t kCompleted = 0;
  constexpr uint32_t kStopped = 2;
  constexpr uint32_t kReport = ScanOption::kVirusReportOnly | ScanOption::kSpywareReportOnly;
  struct Case {
    uint32_t status;
    uint32_t options;
    ScanCounters counters;
    Text finding;
  };
  // Viruses and spyware come first, then suspicious items, then riskware; skipped objects are no
  // finding. With both report-only options, handled spyware does not count, so riskware found
  // beside it decides. After a stop, spyware merely found is not called handled, even if the
  // options would allow an action.
  const Case cases[] = {
      {kCompleted, kReport, {.skippedCount = 1}, Text::FoundNothing},
      {kCompleted, kReport, {.virusCount = 1, .spywareHandled = 1}, Text::FoundMalware},
      {kCompleted, kReport, {.spywareFound = 1, .riskwareFound = 1}, Text::FoundMalware},
      {kCompleted, kReport, {.spywareHandled = 1, .riskwareFound = 1}, Text::FoundRiskware},
      {kCompleted,
       ScanOption::kSpywareReportOnly,
       {.virusCount = 1, .riskwareFound = 1},
       Text::FoundMalwareHandled},
      {kCompleted, 0, {.suspiciousCount = 1, .spywareHandled = 1}, Text::FoundMalwareHandled},
      {kCompleted, 0, {.suspiciousCount = 1, .riskwareHandled = 1}, Text::FoundSuspicious},
      {kCompleted, 0, {.virusCount = 1, .suspiciousCount = 1}, Text::FoundMalwareHandled},
      {kCompleted, 0, {.riskwareHandled = 1}, Text::FoundRiskwareHandled},
      {kStopped, 0, {}, Text::FoundNothing},
      {kStopped, 0, {.suspiciousCount = 1, .spywareFound = 1}, Text::FoundMalware},
      {kStopped, 0, {.suspiciousCount = 1, .riskwareFound = 1}, Text::FoundSuspicious},
      {kStopped, 0, {.riskwareFound = 1}, Text::FoundRiskwareHandled},
      {kStopped, 0, {.spywareHandled = 1}, Text::FoundMalwareHandled},
  };
  for (const Case& row : cases) {
    CAPTURE(&row - cases);
    // The item list is empty, so the counters alone decide.
    const ScanOutcome outcome =
        OutcomeOfFinish({.options = row.options, .endStatus = row.status}, row.counters, {});
    CHECK(outcome.finding == row.finding);
  }
}

TEST_CASE("a listed item that no counter has seen is never reported as nothing found") {
  using enum ItemKind;
  // The reverse of the table above: the counters are all zero and one listed item has to be
  // enough, for a completed scan, a stopped one and one that ends by a status.
  for (const ItemKind kind : {Virus, Spyware, Riskware, Suspected}) {
    DetectedItemList items;
    items.AddTail(test::MakeItem(kind));
    CHECK(OutcomeOfFinish({.endStatus = 0}, {}, items).finding != Text::FoundNothing);
    CHECK(OutcomeOfFinish({.endStatus = 2}, {}, items).finding != Text::FoundNothing);
    CHECK(OutcomeOfStatus({}, items, ACTION_DELETE, false).finding != Text::FoundNothing);
  }
}

TEST_CASE("a step's name is shortened to what fits, but keeps one character") {
  const auto shorten = [](const CString& text, int room) {
    // Room is counted in characters here, so the results do not depend on a font. At 9 the longest
    // fit is "2. Vir" plus three dots. At 2 not even "2..." fits, but it is returned all the same,
    // as one character always stays.
    return ShortenToFit(text, [room](const CString& part) { return part.GetLength() <= room; });
  };
  CHECK(shorten("2. Viruses", 10) == "2. Viruses");
  CHECK(shorten("2. Viruses", 9) == "2. Vir...");
  CHECK(shorten("2. Viruses", 2) == "2...");
  CHECK(shorten("W", 0) == "W...");
}

/*
 * Gathers the records of one scan in unsigned counters that stop at their limits, and derives the
 * numbers on the page from them. In a scan's statistics, totals overwrite the main counters, less
 * what the increment records have collected in fields of their own; the totals of an action task
 * are added instead. Infection reports and spyware items raise their counters one by one, and
 * CoverItems can then lift the found counts to what the item list holds.
 */
#include "qvavmod/scanwizard/scan_counters.h"

#include <algorithm>
#include <initializer_list>

#include "qvavmod/items/detected_item_list.h"

namespace {

constexpr uint32_t kTotalsKind = QVAV_STATISTICS_KIND_TOTALS;
constexpr uint32_t kFirstIncrementKind = QVAV_STATISTICS_KIND_INCREMENT;
constexpr uint32_t kSecondIncrementKind = QVAV_STATISTICS_KIND_OTHER_INCREMENT;

bool IsIncrement(const ScanStatisticsRecord& record) {
  return record.kind == kFirstIncrementKind || record.kind == kSecondIncrementKind;
}

uint32_t Sum(std::initializer_list<uint32_t> terms) {
  uint32_t sum = 0;
  // Each term is cut to the room that is left: with `sum` at UINT32_MAX - 2, a term of 5 adds 2.
  for (const uint32_t term : terms) sum += std::min(term, UINT32_MAX - sum);
  return sum;
}

void Add(uint32_t& counter, uint32_t amount) { counter = Sum({counter, amount}); }

// Stops at zero: Less(3, 5) takes off min(3, 5) = 3.
uint32_t Less(uint32_t value, uint32_t amount) { return value - std::min(value, amount); }

int32_t Shown(std::initializer_list<uint32_t> terms) {
  // The cap at INT32_MAX keeps the cast from making a large count negative.
  return static_cast<int32_t>(std::min<uint32_t>(Sum(terms), INT32_MAX));
}

uint32_t HandledViruses(const ScanCounters& counters) {
  return Sum({counters.handled1, counters.handled2, counters.handled3, counters.handled4});
}

}  // namespace

void ScanCounters::CountStatistics(const ScanStatisticsRecord& record) {
  if (record.kind == kTotalsKind) {
    scannedCount = Less(record.scanned, incrementScanned);
    // With 10 infected, 2 suspicious and 3 from increments, 10 - 5 = 5 viruses remain.
    virusCount = Less(record.infected, Sum({suspiciousCount, incrementInfected}));
    handled1 = Less(record.handled1, incrementHandled1);
    handled2 = record.handled2;
    handled3 = record.handled3;
    handled4 = record.handled4;
    // Must come last, as it reads the virus and handled counters set just above.
    unhandledCount = Less(virusCount, HandledViruses(*this));
  } else if (IsIncrement(record)) {
    Add(incrementScanned, record.scanned);
    Add(incrementInfected, record.infected);
    Add(incrementHandled1, record.handled1);
  }
}

void ScanCounters::CountActionStatistics(const ScanStatisticsRecord& record) {
  if (record.kind == kTotalsKind) {
    Add(handled1, record.handled1);
    Add(handled2, record.handled2);
    Add(handled3, record.handled3);
    Add(handled4, record.handled4);
  } else if (IsIncrement(record)) {
    Add(incrementHandled1, record.handled1);
  }
}

void ScanCounters::CountInfection(const InfectionReport& report) {
  if ((report.actionFlags & ActionFlag::kSuspected) != 0 &&
      (report.itemFlags & ItemFlag::kHidden) != 0) {
    Add(suspiciousCount, 1);
  }
}

void ScanCounters::CountSpywareItem(const RawBlock& item) {
  const uint32_t result = item.Get(RawBlock::Word::ResultBits);
  // Success outweighs the failed bit when both are set. An item that has only failed raises
  // neither counter here; CoverItems makes up for it from the list.
  if ((result & (SpywareResult::kRemoved | SpywareResult::kQuarantined)) != 0 ||
      item.Get(RawBlock::Word::Handled) != 0) {
    Add(IsRiskware(item) ? riskwareHandled : spywareHandled, 1);
  } else if ((result & SpywareResult::kFailed) == 0) {
    Add(IsRiskware(item) ? riskwareFound : spywareFound, 1);
  }
}

void ScanCounters::CoverItems(const DetectedItemList& items) {
  ScanCounters listed;
  for (const DetectedItem& item : items) {
    switch (KindOf(item)) {
      case ItemKind::Virus: ++listed.virusCount; break;
      case ItemKind::Suspected: ++listed.suspiciousCount; break;
      case ItemKind::Spyware: ++(item.done ? listed.spywareHandled : listed.spywareFound); break;
      case ItemKind::Riskware: ++(item.done ? listed.riskwareHandled : listed.riskwareFound); break;
    }
  }
  // Counters are only raised: 2 counted and 3 listed gives 3, 5 counted and 3 listed stays 5. A
  // second call with the same list changes nothing.
  for (const auto counter : {&ScanCounters::virusCount, &ScanCounters::suspiciousCount,
                             &ScanCounters::spywareFound, &ScanCounters::spywareHandled,
                             &ScanCounters::riskwareFound, &ScanCounters::riskwareHandled}) {
    this->*counter = std::max(this->*counter, listed.*counter);
  }
  // The virus count may have grown, so what is unhandled is worked out anew.
  unhandledCount = Less(virusCount, HandledViruses(*this));
}

ShownCounts GetShownCounts(const ScanCounters& counters, uint32_t taskVirusAction) {
  const auto second = [taskVirusAction](uint32_t handled, uint32_t unhandled) {
    // For 4 handled and 3 unhandled this gives 7 under ACTION_NONE and 4 under any other action.
    return Shown({handled, taskVirusAction == ACTION_NONE ? unhandled : 0});
  };
  return {
      .scanned = Shown({counters.objectCount, counters.scannedCount}),
      .skipped = Shown({counters.skippedCount}),
      .virus = {Shown({counters.virusCount}),
                second(HandledViruses(counters), counters.unhandledCount)},
      .spyware = {Shown({counters.spywareFound, counters.spywareHandled}),
                  second(counters.spywareHandled, counters.spywareFound)},
      .riskware = {Shown({counters.riskwareFound, counters.riskwareHandled}),
                   second(counters.riskwareHandled, counters.riskwareFound)},
      .suspicious = {Shown({counters.suspiciousCount}), 0},
  };
}

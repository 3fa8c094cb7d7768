// The counters of one scan and their arithmetic. A plain value, held by the scan's page.
#pragma once

#include <cstdint>

#include "qvavmod/bus/scan_records.h"

class DetectedItemList;

// Sums and differences stop at the ends of the range, so no record can make a counter wrap.
struct ScanCounters {
  void CountStatistics(const ScanStatisticsRecord& record);
  // The statistics of a task that carries out item actions.
  void CountActionStatistics(const ScanStatisticsRecord& record);
  void CountInfection(const InfectionReport& report);
  void CountSpywareItem(const RawBlock& item);

  // Raises what was found to what is listed. The counters miss items whose removal failed, and the
  // viruses of a scan that was stopped before its totals came.
  void CoverItems(const DetectedItemList& items);

  uint32_t scannedCount = 0;
  uint32_t incrementScanned = 0;
  uint32_t virusCount = 0;
  uint32_t incrementInfected = 0;
  uint32_t handled1 = 0;
  uint32_t incrementHandled1 = 0;
  uint32_t handled2 = 0;
  uint32_t handled3 = 0;
  uint32_t handled4 = 0;
  uint32_t unhandledCount = 0;
  uint32_t suspiciousCount = 0;
  uint32_t skippedCount = 0;
  uint32_t objectCount = 0;
  uint32_t spywareFound = 0;
  uint32_t spywareHandled = 0;
  uint32_t riskwareFound = 0;
  uint32_t riskwareHandled = 0;
};

// The numbers on the page. None is negative.
struct ShownCounts {
  struct Row {
    int32_t found = 0;
    int32_t handled = 0;
  };

  int32_t scanned = 0;
  int32_t skipped = 0;
  Row virus;
  Row spyware;
  Row riskware;
  Row suspicious;
};

// For a task with no virus action the second counts are of all that was reported.
[[nodiscard]] ShownCounts GetShownCounts(const ScanCounters& counters, uint32_t taskVirusAction);

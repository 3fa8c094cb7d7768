// The counters of one scan and their arithmetic. A plain value, held by the scan's page.
#pragma once

#include <cstdint>

struct ScanCounters {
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

#include <doctest/doctest.h>

#include <cstdio>

#include "tests/support/alert_orders.h"
#include "tests/support/interleavings.h"
#include "tests/support/ratio.h"

TEST_CASE("interleavings" * doctest::test_suite("long")) {
  constexpr uint32_t kFirstSeed = 100;
  constexpr uint32_t kSeeds = 4;
  constexpr size_t kSteps = 300;
  test::InterleavingCounts counts;
  double agreed = 0;
  for (uint32_t seed = kFirstSeed; seed < kFirstSeed + kSeeds; ++seed) {
    if (test::PlayInterleaving(seed, kSteps, counts)) ++agreed;
  }
  std::printf(
      "interleavings: %zu steps, %zu scans, %zu items found, %zu listed, %zu alerts, "
      "%zu requests\n",
      counts.steps, counts.scans, counts.itemsFound, counts.itemsListed, counts.alerts,
      counts.requests);
  test::ReportRatio("interleavings: share of the runs that agree with the model", agreed / kSeeds,
                    test::Better::Higher, 1, 1);
}

TEST_CASE("alert orders" * doctest::test_suite("long")) {
  constexpr uint32_t kFirstSeed = 1000;
  constexpr uint32_t kSeeds = 60;
  constexpr size_t kSteps = 150;
  test::AlertOrderCounts counts;
  for (uint32_t seed = kFirstSeed; seed < kFirstSeed + kSeeds; ++seed) {
    static_cast<void>(test::PlayAlertOrders(seed, kSteps, counts, 90));
  }
  std::printf("alert orders: %zu runs, %zu events, %zu alerts, %zu requests, %zu failed\n",
              counts.runs, counts.steps, counts.alerts, counts.requests, counts.failed);
  test::ReportRatio("alert orders: share of the runs that keep the promises",
                    1.0 - static_cast<double>(counts.failed) / kSeeds, test::Better::Higher, 1, 1);
}

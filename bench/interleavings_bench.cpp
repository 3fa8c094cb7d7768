#include <doctest/doctest.h>

#include <cstdio>
#include <string>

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

namespace {

// Side by side, since each takes minutes once it shortens stories.
void PlayAlertOrderSeeds(uint32_t firstSeed) {
  constexpr uint32_t kSeeds = 10;
  constexpr size_t kSteps = 150;
  test::AlertOrderCounts counts;
  for (uint32_t seed = firstSeed; seed < firstSeed + kSeeds; ++seed) {
    static_cast<void>(test::PlayAlertOrders(seed, kSteps, counts, 60));
  }
  std::printf(
      "alert orders from seed %u: %zu runs, %zu events, %zu alerts, %zu requests, "
      "%zu failed\n",
      firstSeed, counts.runs, counts.steps, counts.alerts, counts.requests, counts.failed);
  test::ReportRatio(std::string("alert orders: share of the runs from seed ") +
                        std::to_string(firstSeed) + " that keep the promises",
                    1.0 - static_cast<double>(counts.failed) / kSeeds, test::Better::Higher, 1, 1);
}

}  // namespace

TEST_CASE("alert orders 1" * doctest::test_suite("long")) { PlayAlertOrderSeeds(1000); }
TEST_CASE("alert orders 2" * doctest::test_suite("long")) { PlayAlertOrderSeeds(1010); }
TEST_CASE("alert orders 3" * doctest::test_suite("long")) { PlayAlertOrderSeeds(1020); }
TEST_CASE("alert orders 4" * doctest::test_suite("long")) { PlayAlertOrderSeeds(1030); }
TEST_CASE("alert orders 5" * doctest::test_suite("long")) { PlayAlertOrderSeeds(1040); }
TEST_CASE("alert orders 6" * doctest::test_suite("long")) { PlayAlertOrderSeeds(1050); }

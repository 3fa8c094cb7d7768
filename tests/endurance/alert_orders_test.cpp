#include "tests/support/alert_orders.h"

#include <doctest/doctest.h>

// Each case stays well within the time that a case may take, shortening included.
namespace {

void PlaySeeds(uint32_t first, uint32_t count) {
  test::AlertOrderCounts counts;
  for (uint32_t seed = first; seed < first + count; ++seed) {
    if (!test::PlayAlertOrders(seed, 60, counts, 45)) return;
  }
  CHECK(counts.alerts > 0);
  CHECK(counts.requests > 0);
}

}  // namespace

TEST_CASE("the alert keeps its promises in orders of events around its actions (seeds 1 to 6)") {
  PlaySeeds(1, 6);
}

TEST_CASE("the alert keeps its promises in orders of events around its actions (seeds 7 to 12)") {
  PlaySeeds(7, 6);
}

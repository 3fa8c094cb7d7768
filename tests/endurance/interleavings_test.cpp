/*
 * Plays one interleaving of scans, alerts and policy changes, and makes sure that it was not an
 * empty run.
 */
#include "tests/support/interleavings.h"

#include <doctest/doctest.h>

TEST_CASE("nothing is lost or mixed up when scans, alerts and changes of policy interleave") {
  test::InterleavingCounts counts;
  REQUIRE(test::PlayInterleaving(1, 100, counts));
  CHECK(counts.itemsListed > 0);
  CHECK(counts.alerts > 0);
  CHECK(counts.requests > 0);
}

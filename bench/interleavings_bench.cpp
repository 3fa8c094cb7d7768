#include <doctest/doctest.h>

#include <cstdio>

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

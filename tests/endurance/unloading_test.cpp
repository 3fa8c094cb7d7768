/*
 * Unloads the module at seeded random points and during an alert that the service leaves
 * unanswered, and tolerates no fault.
 */
#include "tests/support/unloading.h"

#include <doctest/doctest.h>

TEST_CASE("the module can be unloaded at random points of its work") {
  test::ModuleHost host;
  CHECK(test::UnloadAtRandom(host, /*seed=*/1, /*rounds=*/8).faults == 0);
}

TEST_CASE("the module can be unloaded while the service is silent about an action") {
  test::ModuleHost host;
  CHECK(UnloadAmongSilentPeers(host, test::Road::Alert, 3, {&host.service}).faults == 0);
}

// A few states of the roads. The bench goes through them all, with a million records.

#include <doctest/doctest.h>

#include "tests/support/hostile_round.h"

namespace {

using test::PlayHostileRound;
using test::Road;

constexpr uint32_t kRecords = 600;

}  // namespace

TEST_CASE("hostile bytes: during start-up") { PlayHostileRound({}, /*seed=*/1, kRecords); }

TEST_CASE("hostile bytes: in a scan") {
  PlayHostileRound({.road = Road::Scan, .steps = 1, .waiting = true}, /*seed=*/2, kRecords);
}

TEST_CASE("hostile bytes: in the wizard") {
  PlayHostileRound({.road = Road::Wizard, .steps = 7}, /*seed=*/3, kRecords);
}

TEST_CASE("hostile bytes: in the alert") {
  PlayHostileRound({.road = Road::Alert, .steps = 3, .waiting = true}, /*seed=*/4, kRecords);
}

// It has read bundle.xml for the spyware.
TEST_CASE("hostile bytes: in a spyware alert") {
  const test::HostileOutcome outcome =
      PlayHostileRound({.road = Road::Alert, .steps = 7, .waiting = true}, /*seed=*/7, kRecords);
  CHECK(outcome.spoilt.catalogues > 0);
}

TEST_CASE("hostile bytes: in an update") {
  PlayHostileRound({.road = Road::Update, .steps = 2, .waiting = true}, /*seed=*/5, kRecords);
}

TEST_CASE("hostile bytes: among double-byte characters (in ja_JP)") {
  PlayHostileRound({.road = Road::Wizard, .steps = 4}, /*seed=*/6, kRecords);
}

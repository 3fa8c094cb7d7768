// The long run of hostile bytes: a million records over every state of every road. It is cut into
// shares that run side by side.

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "framework/format.h"
#include "tests/support/hostile_round.h"
#include "tests/support/ratio.h"

namespace {

constexpr uint32_t kRecords = 1'000'000;
constexpr uint32_t kShares = 6;

std::vector<test::HostileState> AllStates() {
  // One start-up for each share.
  std::vector<test::HostileState> states(kShares);
  for (const test::Road road : test::kRoads) {
    std::ranges::copy(test::StatesOf(road), std::back_inserter(states));
  }
  return states;
}

void PlayShare(uint32_t share) {
  const std::vector<test::HostileState> states = AllStates();
  const uint32_t perRound = (kRecords + states.size() - 1) / states.size();
  uint32_t rounds = 0;
  uint32_t faults = 0;
  uint32_t dropped = 0;
  test::SpoiltReads spoilt;
  for (uint32_t seed = share - 1; seed < states.size(); seed += kShares) {
    const test::HostileOutcome outcome = test::PlayHostileRound(states[seed], seed, perRound);
    ++rounds;
    if (!outcome.withstood) ++faults;
    dropped += outcome.dropped;
    spoilt.answers += outcome.spoilt.answers;
    spoilt.texts += outcome.spoilt.texts;
    spoilt.catalogues += outcome.spoilt.catalogues;
  }
  std::printf(
      "hostile bytes %u: %u undecodable records, %u spoilt answers, %u texts, %u catalogues read\n",
      share, dropped, spoilt.answers, spoilt.texts, spoilt.catalogues);
  // Some states show spyware, and floods bring more of it.
  CHECK_MESSAGE(spoilt.catalogues > 0, "no spoilt bundle.xml reached the module");
  test::ReportRatio(
      Format("hostile bytes %u: faults / %u rounds of %u records", share, rounds, perRound),
      static_cast<double>(faults) / rounds, test::Better::Lower, 0, 0);
}

}  // namespace

TEST_SUITE_BEGIN("long");

TEST_CASE("hostile bytes 1") { PlayShare(1); }
TEST_CASE("hostile bytes 2") { PlayShare(2); }
TEST_CASE("hostile bytes 3") { PlayShare(3); }
TEST_CASE("hostile bytes 4") { PlayShare(4); }
TEST_CASE("hostile bytes 5") { PlayShare(5); }
TEST_CASE("hostile bytes 6") { PlayShare(6); }

TEST_SUITE_END();

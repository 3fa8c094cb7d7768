// The long runs among failing neighbours, of unloading and for leaks. They are cut into cases that
// run side by side, but for the unloads at random, which are timed.

#include <doctest/doctest.h>

#include <algorithm>
#include <span>

#include "framework/format.h"
#include "tests/support/failing_neighbours.h"
#include "tests/support/ratio.h"
#include "tests/support/road_leaks.h"
#include "tests/support/unloading.h"

namespace {

using test::Better;
using test::Failure;
using test::Road;

// A request takes a handful of calls. This stride comes upon each of them in one request or
// another.
constexpr uint32_t kLibraryCallStride = 11;

constexpr int kUnloadsPerCase = 200;

// The policy worker and a dialog's thread, six menu items, the closing of the pages, the
// subscriptions, the bye, the pump and the UI thread.
constexpr double kSecondsOfAllTimeOuts = 5 + 5 + 6 * 2 + 5 + 15 + 2 + 5 + 5;

void FailEverywhere(Road road, std::span<const Failure> failures = test::kFailures) {
  test::ModuleHost host;
  host.Start();
  for (const Failure failure : failures) {
    const uint32_t stride = IsOfLibrary(failure) ? kLibraryCallStride : 1;
    const auto [walks, faults] = FailAtEachPlace(host, road, failure, {.stride = stride});
    REQUIRE(walks > 0);
    test::ReportRatio(Format("%s, %s: faults / %d walks", NameOf(road), NameOf(failure), walks),
                      static_cast<double>(faults) / walks, Better::Lower, 0, 0);
  }
}

void UnloadOften(uint32_t seed) {
  test::ModuleHost host;
  const test::UnloadFigures figures = test::UnloadAtRandom(host, seed, kUnloadsPerCase);
  test::ReportRatio(Format("seed %u: faults / %d unloads", seed, kUnloadsPerCase),
                    static_cast<double>(figures.faults) / kUnloadsPerCase, Better::Lower, 0, 0);
  INFO(figures.slowestPoint);
  test::ReportRatio(Format("seed %u: longest of %d unloads / one second", seed, kUnloadsPerCase),
                    figures.longestSeconds, Better::Lower, 1, 0.5);
}

void LookForLeaks(const char* name, std::span<const Road> roads, int rounds) {
  test::ModuleHost host;
  host.Start();
  for (const test::Growth& growth : GrowthOverWalks(host, roads, rounds)) {
    test::ReportRatio(Format("%s: %s kept in all", name, growth.what), growth.kept, Better::Lower,
                      growth.allowance, 0);
  }
}

}  // namespace

// Each of these unloads is timed, so they have the machine to themselves.
TEST_CASE("unloading at random 1") { UnloadOften(1); }
TEST_CASE("unloading at random 2") { UnloadOften(2); }
TEST_CASE("unloading at random 3") { UnloadOften(3); }
TEST_CASE("unloading at random 4") { UnloadOften(4); }
TEST_CASE("unloading at random 5") { UnloadOften(5); }

TEST_SUITE_BEGIN("long");

TEST_CASE("failing neighbours of a scan") { FailEverywhere(Road::Scan); }
TEST_CASE("failing neighbours of an alert") { FailEverywhere(Road::Alert); }
TEST_CASE("failing neighbours of a restart prompt") { FailEverywhere(Road::Restart); }
TEST_CASE("failing neighbours of an update") { FailEverywhere(Road::Update); }

TEST_CASE("failing neighbours of a wizard walk: one message") {
  FailEverywhere(Road::Wizard, std::array{Failure::OneMessage});
}

TEST_CASE("failing neighbours of a wizard walk: all messages") {
  FailEverywhere(Road::Wizard, std::array{Failure::EveryMessage});
}

TEST_CASE("failing neighbours of a wizard walk: late or never") {
  FailEverywhere(Road::Wizard, std::array{Failure::LateAnswer, Failure::Silence});
}

TEST_CASE("failing neighbours of a wizard walk: library calls") {
  FailEverywhere(Road::Wizard, std::array{Failure::LibraryCall, Failure::EveryLibraryCall});
}

TEST_CASE("unloading among silent peers") {
  // Each of these steps asks something of a peer.
  constexpr std::pair<Road, size_t> kPoints[] = {
      {Road::Scan, 3}, {Road::Alert, 1}, {Road::Alert, 3}, {Road::Update, 2}};
  test::ModuleHost host;
  double longestSeconds = 0;
  for (const auto& [road, steps] : kPoints) {
    const test::UnloadFigures figures =
        UnloadAmongSilentPeers(host, road, steps, {&host.service, &host.policy, &host.session});
    longestSeconds = std::max(longestSeconds, figures.longestSeconds);
  }
  test::ReportRatio("longest unload among silent peers / all time-outs",
                    longestSeconds / kSecondsOfAllTimeOuts, Better::Lower, 1, 1);
}

TEST_CASE("leaks of scans") { LookForLeaks("200 scans", std::array{Road::Scan}, 200); }

TEST_CASE("leaks of alerts") {
  LookForLeaks("50 rounds of 4 alerts", std::array{Road::Alert, Road::Restart}, 50);
}

// No folder scans: the module remembers their targets on purpose.
TEST_CASE("leaks of wizard walks and updates") {
  LookForLeaks("50 wizard walks and updates", std::array{Road::Wizard, Road::Update}, 50);
}

TEST_SUITE_END();

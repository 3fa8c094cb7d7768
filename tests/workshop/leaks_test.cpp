/*
 * Tests the leak counters in both directions: planted leaks of kernel handles, GDI objects, heap
 * blocks and threads must be counted exactly, and work that gives back what it took must count as
 * none.
 */
#include "tests/support/leaks.h"

#include <doctest/doctest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "framework/gdi.h"
#include "framework/sync.h"
#include "framework/worker_thread.h"

namespace {

constexpr int kRounds = 3;

template <typename Make>
test::Resources LeaksOfKeeping(Make make) {
  std::vector<decltype(make())> kept;
  // Reserved before the measured work, so that the vector's own growth is not counted as heap
  // blocks. There is room for one call more than kRounds.
  kept.reserve(kRounds + 1);
  // The count is finished before `kept` is destroyed, so what it holds still counts as leaked.
  return test::LeaksOf([&] { kept.push_back(make()); }, kRounds);
}

CBrush MakeBrush() { return CBrush(CreateSolidBrush(RGB(1, 2, 3))); }

}  // namespace

TEST_CASE("each leak counter sees a planted leak") {
  CHECK(LeaksOfKeeping(Event::AutoReset) == test::Resources{.kernelHandles = kRounds});
  CHECK(LeaksOfKeeping(MakeBrush) == test::Resources{.gdiObjects = kRounds});
  CHECK(LeaksOfKeeping([] { return std::make_unique<int>(); }) ==
        test::Resources{.heapBlocks = kRounds});

  WorkerThread sleepers;
  const auto startSleeper = [&sleepers] {
    REQUIRE(sleepers.Start([] { std::ignore = SleepUnlessStopped(INFINITE); }));
  };
  CHECK(test::LeaksOf(startSleeper, kRounds).threads == kRounds);
  sleepers.RequestStop();
}

TEST_CASE("work that cleans up after itself leaks nothing") {
  const auto work = [] {
    WorkerThread thread;
    REQUIRE(thread.Start([] { MakeBrush(); }));
  };
  CHECK(test::LeaksOf(work) == test::kNoLeaks);
}

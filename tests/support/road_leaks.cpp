#include "tests/support/road_leaks.h"

#include <algorithm>
#include <vector>

#include "tests/support/leaks.h"

namespace test {
namespace {

// A thread may still be ending when the count is taken, so the least of a few counts is the level.
constexpr size_t kCountsPerLevel = 3;

// What the system may fill late and once, for the whole run and not for each round: a couple of
// objects of a cache, and a few hundred bytes of a container that has grown once. Whole runs of the
// bench have kept no object and at most 8 bytes, while a leak in every fifth of 50 rounds keeps 10
// objects. No thread is such a cache.
constexpr int kAllowedThreads = 0;
constexpr int kAllowedObjects = 2;
constexpr int kAllowedHeapBytes = 256;

struct Count : Resources {
  int heapBytes = 0;
};

Count WalkAndCount(ModuleHost& host, std::span<const Road> roads) {
  for (const Road road : roads) {
    Flow flow(host, road);
    REQUIRE(flow.Run());
    REQUIRE(flow.IsComplete());
    REQUIRE(WaitUntilQuiet(host));
  }
  return {CountResources(), CountHeapBytes()};
}

int GrowthOf(std::span<const Count> counts, int Count::*counter) {
  const auto level = [counter](std::span<const Count> some) {
    return std::ranges::min(some, {}, counter).*counter;
  };
  return std::max(level(counts.last(kCountsPerLevel)) - level(counts.first(kCountsPerLevel)), 0);
}

}  // namespace

std::array<Growth, 5> GrowthOverWalks(ModuleHost& host, std::span<const Road> roads, int rounds) {
  for (standin::BusPeer* peer : host.Peers()) peer->KeepLog(false);
  std::vector<Count> counts(static_cast<size_t>(rounds) + kCountsPerLevel);
  FillDeviceContextCache();
  WalkAndCount(host, roads);
  for (Count& count : counts) count = WalkAndCount(host, roads);
  return {{{"threads", GrowthOf(counts, &Count::threads), kAllowedThreads},
           {"kernel handles", GrowthOf(counts, &Count::kernelHandles), kAllowedObjects},
           {"GDI objects", GrowthOf(counts, &Count::gdiObjects), kAllowedObjects},
           {"heap blocks", GrowthOf(counts, &Count::heapBlocks), kAllowedObjects},
           {"heap bytes", GrowthOf(counts, &Count::heapBytes), kAllowedHeapBytes}}};
}

}  // namespace test

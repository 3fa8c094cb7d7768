#include "tests/support/road_leaks.h"

#include <algorithm>
#include <vector>

#include "tests/support/leaks.h"

namespace test {
namespace {

// A thread may still be ending when the count is taken, so the least of a few counts is the level.
constexpr size_t kCountsPerLevel = 3;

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

double GrowthOf(std::span<const Count> counts, int Count::*counter) {
  const auto level = [counter](std::span<const Count> some) {
    return std::ranges::min(some, {}, counter).*counter;
  };
  const int growth = level(counts.last(kCountsPerLevel)) - level(counts.first(kCountsPerLevel));
  return std::max(growth, 0) / static_cast<double>(counts.size() - kCountsPerLevel);
}

}  // namespace

std::array<Growth, 5> GrowthOverWalks(ModuleHost& host, std::span<const Road> roads, int rounds) {
  for (standin::BusPeer* peer : host.Peers()) peer->KeepLog(false);
  std::vector<Count> counts(static_cast<size_t>(rounds) + kCountsPerLevel);
  FillDeviceContextCache();
  WalkAndCount(host, roads);
  for (Count& count : counts) count = WalkAndCount(host, roads);
  return {{{"threads", GrowthOf(counts, &Count::threads), 1},
           {"kernel handles", GrowthOf(counts, &Count::kernelHandles), 1},
           {"GDI objects", GrowthOf(counts, &Count::gdiObjects), 1},
           {"heap blocks", GrowthOf(counts, &Count::heapBlocks), 1},
           {"heap bytes", GrowthOf(counts, &Count::heapBytes), sizeof(void*)}}};
}

}  // namespace test

// Looks for what the running module keeps of work that is over. For the test's own thread.
#pragma once

#include <array>
#include <span>

#include "tests/support/flows.h"

namespace test {

struct Growth {
  const char* what;
  int kept;  // Over all the rounds together.
  // What the system may keep for itself, once in a run and not for each round. A leak in only
  // one round of a few is more than this.
  int allowance;
};

// Walks the roads to their ends so many times, after a few rounds that may fill caches. Tells how
// threads, kernel handles, GDI objects, heap blocks and heap bytes have grown.
[[nodiscard]] std::array<Growth, 5> GrowthOverWalks(ModuleHost& host, std::span<const Road> roads,
                                                    int rounds);

}  // namespace test

// Takes the real module out of the process in the middle of its work. For the test's own thread.
#pragma once

#include <cstdint>

#include "tests/support/flows.h"

namespace test {

struct UnloadFigures {
  int faults = 0;  // Each has failed the test, too.
  double longestSeconds = 0;
  CString slowestPoint;
};

// Loads and starts the module, and unloads it at a random point of start-up or of a road. Each time
// the library must be unmapped, and leave no window, thread, menu item or subscription; and in the
// end no window class.
UnloadFigures UnloadAtRandom(ModuleHost& host, uint32_t seed, int rounds);

// Unloads the module after so many steps of the road, while `peers` answer nothing since the last
// of them. It may stay mapped, but its windows, hidden ones too, and its threads must be gone once
// its requests have given up, and it must work again once they answer.
UnloadFigures UnloadAmongSilentPeers(ModuleHost& host, Road road, size_t steps,
                                     const std::vector<standin::BusPeer*>& peers);

}  // namespace test

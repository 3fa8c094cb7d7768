// Plays two scans, real-time detections, a user, the service's answers and changes of policy in a
// random order against the real module. After each step its windows must show what a model says,
// and each of its requests must be one that the user or the automatic way has chosen. A scan's user
// who has reached the finish leaves only once every detection of the scan has had its row. The
// same seed takes the same steps; the first difference fails the test, with the seed and those
// steps. For the test's own thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace test {

struct InterleavingCounts {
  size_t steps = 0;
  size_t scans = 0;
  size_t itemsFound = 0;
  size_t itemsListed = 0;
  size_t alerts = 0;
  size_t requests = 0;
};

// After `steps` steps nothing new begins, and what has begun is played to its end. Adds to
// `counts`. False when it has failed the test.
bool PlayInterleaving(uint32_t seed, size_t steps, InterleavingCounts& counts);

}  // namespace test

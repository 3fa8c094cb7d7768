// Brings the real module into some state and floods it with hostile records, among spoilt settings
// and a user who presses anything. Nothing may crash, hang or throw, every window must close, and
// a normal scan must work afterwards. For the test's own thread.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "tests/support/flows.h"
#include "tests/support/hostile_settings.h"

namespace test {

struct HostileState {
  // Without a road the flood begins with the module's start-up.
  std::optional<Road> road{};
  size_t steps = 0;
  // The service leaves the request of the last step unanswered.
  bool waiting = false;
};

// Every step of the road, both waiting and not.
[[nodiscard]] std::vector<HostileState> StatesOf(Road road);

struct HostileOutcome {
  bool withstood = false;
  // The records that did not get past their decoder.
  uint32_t dropped = 0;
  // Counted from before the state is reached.
  SpoiltReads spoilt{};
};

// The seed decides the records, though not how the threads take turns.
HostileOutcome PlayHostileRound(const HostileState& state, uint32_t seed, uint32_t records);

}  // namespace test

// Walks a road again and again, and lets the module's neighbours fail at its first message, then at
// its second, and so on, until the walk ends before the failure comes. Each time no window may tell
// of a success that did not happen, every window must close, and no fault may pass unseen. For the
// test's own thread.
#pragma once

#include <array>
#include <cstdint>

#include "tests/support/flows.h"

namespace test {

enum class Failure {
  OneMessage,        // A message from or to the module is refused.
  EveryMessage,      // So are all after it.
  LateAnswer,        // A message gets through only after the one who waits for it has given up.
  Silence,           // From one message on, the neighbours say nothing.
  LibraryCall,       // One of the calls that make, send or read a message fails.
  EveryLibraryCall,  // So does each after it.
};

inline constexpr std::array kFailures = {Failure::OneMessage,  Failure::EveryMessage,
                                         Failure::LateAnswer,  Failure::Silence,
                                         Failure::LibraryCall, Failure::EveryLibraryCall};

[[nodiscard]] CString NameOf(Failure failure);
[[nodiscard]] bool IsOfLibrary(Failure failure);

struct Places {
  uint32_t first = 1;
  uint32_t stride = 1;
  uint32_t last = UINT32_MAX;
};

struct FailureFigures {
  int walks = 0;   // Those that met their failure.
  int faults = 0;  // Each has failed the test, too.
};

// The module must be started.
FailureFigures FailAtEachPlace(ModuleHost& host, Road road, Failure failure, Places places = {});

}  // namespace test

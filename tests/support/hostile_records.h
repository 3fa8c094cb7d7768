// Every kind of message that the module takes, laid out rightly but with hostile values in it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "standins/services/messages.h"
#include "tests/support/mischief.h"

namespace test {

// Knows what the module is busy with. A record that names none of it ends at the first look-up.
struct Forger : Mischief {
  using Mischief::Mischief;

  uint32_t pageTask = 0;
  uint32_t latestTask = 0;
  std::vector<CString> awaitedPaths;
};

struct RecordKind {
  enum class Effect {
    Feeds,   // It is taken in by a task that is under way.
    Upsets,  // It begins or ends a task, or opens a window.
  };

  Effect effect;
  // How often it comes in a flood.
  uint32_t weight;
  standin::Message (*make)(Forger& forger);
};

// MSG_SHUTDOWN is not among them: it ends the pump whatever its data.
[[nodiscard]] std::span<const RecordKind> HostileRecordKinds();

}  // namespace test

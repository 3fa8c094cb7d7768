// What the bus tests share: a running broker, a registered client, and the check that nothing is
// left in the two libraries. For the test's own thread.
#pragma once

#include <doctest/doctest.h>

#include <array>
#include <cstdint>
#include <functional>

#include "qvavmod/bus/qvma_module.h"
#include "standins/qvma32/bus_control.h"
#include "standins/services/bus_peer.h"
#include "standins/services/installation.h"
#include "tests/support/printing.h"
#include "tests/support/wait.h"

namespace test {

constexpr char kClientOid[] = "1.2.3";

struct Broker {
  Broker() { REQUIRE(installation.StartBroker()); }

  standin::Installation installation{""};
};

struct Client : Broker {
  Client() {
    REQUIRE(client.Initialize(kClientOid, 0, nullptr) == QVMA_OK);
    module = client.GetBusHandle();
  }

  QvmaModule client;
  QvmaModuleHandle module = 0;
};

inline std::array<uint32_t, 3> LiveObjects() {
  return {standin::BusControlCounts().messages, standin::PolicyControlLiveVariables(),
          standin::PolicyControlLivePackages()};
}

// Fails this thread's first library call, then its second, and so on, until none is left to fail.
// The operation must report every one of them, and leave nothing behind.
inline void CheckEveryFailure(const std::function<bool()>& operation) {
  REQUIRE(operation());
  const auto before = LiveObjects();
  for (uint32_t call = 1;; ++call) {
    CAPTURE(call);
    standin::ControlSetFailurePlan({.nthCall = call, .thread = GetCurrentThreadId()});
    const bool succeeded = operation();
    const bool callFailed = standin::ControlFailedCalls() != 0;
    standin::ControlSetFailurePlan({});
    CHECK(succeeded != callFailed);
    CHECK(LiveObjects() == before);
    if (callFailed) continue;
    CHECK(call > 1);
    return;
  }
}

}  // namespace test

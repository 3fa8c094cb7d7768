// Plays random orders of real-time detections, of the alert's user and of the service's news
// around the alert's actions against the real module, and checks after each event that the windows
// and requests are those of a model (model_alert_orders.h). The same seed plays the same events.
// A run that fails is played again in fresh modules, with fewer and fewer of its events, until no
// event can go and it still breaks the same promise in the same way; the test then fails with the
// seed and that shortest story. For the test's own thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace test {

struct AlertOrderCounts {
  size_t runs = 0;
  size_t steps = 0;
  size_t alerts = 0;
  size_t requests = 0;
  size_t failed = 0;
};

// After `steps` events the service falls silent and the console shuts the module down. Shortening
// a failing story takes at most about `shrinkSeconds`. False when it has failed the test.
bool PlayAlertOrders(uint32_t seed, size_t steps, AlertOrderCounts& counts,
                     double shrinkSeconds = 60);

// Plays again the events of a story, as a failure prints them; false when it has failed the test.
bool PlayAlertStory(const char* events);

}  // namespace test

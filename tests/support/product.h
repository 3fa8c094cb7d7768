// The product installed in a temporary folder, with a private registry and every neighbour running,
// but without the module: `ModuleHost` adds that. The test's own thread uses it.
//
// Policy starts as in standins/data/policy.txt. Scans of a whole drive see the samples folder only,
// which starts empty, and an action on a slow sample waits for `service.SetSlowActionTime(0)`.
#pragma once

#include <string_view>

#include "standins/services/neighbours.h"
#include "tests/support/launches.h"
#include "tests/support/printing.h"
#include "tests/support/private_registry.h"
#include "tests/support/temp_folder.h"

namespace test {

// What must exist before the neighbours do, and outlive them.
struct Machine {
  PrivateRegistry registry;
  TempFolder temp;
  Launches launches;
};

class Product : public Machine, public standin::Neighbours {
 public:
  Product();

  // Writes a sample at `name` within the samples folder, and gives its path.
  CString AddSample(std::string_view name, const standin::Sample& sample = {}) const;
  // The same for a file that is no sample.
  CString AddCleanFile(std::string_view name) const;

  // The n-th request for a scan or an item action, counted from 1. Fails the test when none comes.
  standin::ScanRequest WaitForRequest(size_t nth = 1) const;

  // For a scripted service: the task of an item action starts, and ends.
  void AnnounceAction(uint32_t task) {
    service.Tell(standin::TaskStarted{task, standin::kItemAction});
  }
  void EndAction(uint32_t task) {
    service.Tell(standin::ScanFinished{.task = task, .options = standin::kItemAction});
  }

  CString WaitForLaunch(const char* tool, size_t nth = 1) const {
    return launches.WaitFor(tool, nth);
  }
};

// The n-th message with this id in the peer's log, counted from 1. Fails the test when none comes.
standin::Message WaitForMessage(const standin::BusPeer& peer, uint32_t id, size_t nth = 1);

}  // namespace test

// A few places of each road. The bench tries all of them.

#include "tests/support/failing_neighbours.h"

#include <doctest/doctest.h>

namespace {

using test::Failure;
using test::Road;

// One kind of failure, and the single place on the road where it strikes.
struct Trial {
  Failure failure;
  uint32_t place;
};

// One host serves all the trials of a road, so each later trial also needs the module to have come
// through the failures before it.
void Try(Road road, std::initializer_list<Trial> trials) {
  test::ModuleHost host;
  host.Start();
  for (const Trial& trial : trials) {
    INFO(NameOf(trial.failure), " at place ", trial.place);
    // Both ends are the same place, so {OneMessage, 22} tries place 22 and no other.
    const test::Places only{.first = trial.place, .last = trial.place};
    // One place must give exactly one walk; a count of 0 would mean that nothing was tried. CHECK
    // lets the remaining trials run after a failure.
    CHECK(FailAtEachPlace(host, road, trial.failure, only).walks == 1);
  }
}

}  // namespace

TEST_CASE("a scan among failing neighbours tells the truth and can be closed") {
  Try(Road::Scan, {{Failure::OneMessage, 22},
                   {Failure::EveryMessage, 30},
                   {Failure::LateAnswer, 17},
                   {Failure::Silence, 5},
                   {Failure::LibraryCall, 150},
                   {Failure::EveryLibraryCall, 150}});
}

TEST_CASE("a wizard walk among failing neighbours tells the truth and can be closed") {
  Try(Road::Wizard, {{Failure::Silence, 28}, {Failure::LateAnswer, 30}});
}

TEST_CASE("an alert among failing neighbours tells the truth and can be closed") {
  Try(Road::Alert, {{Failure::OneMessage, 10},
                    {Failure::EveryMessage, 9},
                    {Failure::LateAnswer, 2},
                    {Failure::Silence, 6}});
}

TEST_CASE("an update among failing neighbours tells the truth and can be closed") {
  Try(Road::Update, {{Failure::EveryMessage, 5}, {Failure::Silence, 2}});
}

/*
 * Plays orders of events against the alert in two ways. PlaySeeds runs a range of numbered seeds
 * and shares one set of counts among them, so that the totals can show that the runs did
 * something. The stories at the end are orders written out event by event, each replayed from its
 * own string. Both ways leave the judging to a helper that returns false when a run fails.
 */
#include "tests/support/alert_orders.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <string>

// Each case stays well within the time that a case may take, shortening included.
namespace {

// Plays seeds first to first + count - 1, so PlaySeeds(7, 6) ends with seed 12. The seed is
// printed in the summary, which helps to tell which range a line of output belongs to.
void PlaySeeds(uint32_t first, uint32_t count) {
  test::AlertOrderCounts counts;
  for (uint32_t seed = first; seed < first + count; ++seed) {
    // A failed run ends the case at once: the seeds after it are not played, and neither the
    // summary nor the checks on the totals are reached.
    if (!test::PlayAlertOrders(seed, 60, counts, 45)) return;
  }
  std::printf("alert orders from seed %u: %zu runs, %zu events, %zu alerts, %zu requests\n", first,
              counts.runs, counts.steps, counts.alerts, counts.requests);
  // These look at the sum over the range, so a single seed may go without an alert or a request. A
  // total of zero would mean that the promises were never put to the test.
  CHECK(counts.alerts > 0);
  CHECK(counts.requests > 0);
}

}  // namespace

TEST_CASE("the alert keeps its promises in orders of events around its actions (seeds 1 to 6)") {
  PlaySeeds(1, 6);
}

TEST_CASE("the alert keeps its promises in orders of events around its actions (seeds 7 to 12)") {
  PlaySeeds(7, 6);
}

// Events as a failing run prints them: kind.object.other.value. The objects are a.exe and b.exe
// (viruses), one.dll and two.dll (one spyware) and three.dll (another); the kinds are those of
// model::AlertEvent.
TEST_CASE("the alert keeps its promises in the stories around its actions that have broken them") {
  const struct {
    std::string name;
    const char* events;
  } stories[] = {
      {"a spyware item that is left while its announced task runs is found again, 11 minutes on",
       "0.2.-1.0 1.-1.-1.4 6.-1.-1.0 13.-1.-1.4 5.-1.-1.0 2.-1.-1.0 3.-1.-1.0 "
       "7.-1.-1.660000 0.2.-1.0"},
      {"a spyware item left before its task holds no task of the next spyware's",
       "0.2.-1.0 1.-1.-1.4 2.-1.-1.0 3.-1.-1.0 0.4.-1.0 1.-1.-1.4 7.-1.-1.3000 6.-1.-1.0 "
       "8.4.-1.5"},
      {"a spyware item left before its task holds no task of the next virus's, nor its activity",
       "0.2.-1.0 1.-1.-1.4 2.-1.-1.0 3.-1.-1.0 0.0.-1.0 1.-1.-1.4 7.-1.-1.3000 6.-1.-1.0 "
       "13.-1.-1.12 11.0.-1.0 13.-1.-1.12 11.0.-1.0 13.-1.-1.12 8.0.-1.5"},
      {"a virus that is reported unchanged under another's task is still to be acted on",
       "0.0.-1.0 0.1.-1.0 1.-1.-1.4 6.-1.-1.0 9.0.1.0 9.0.0.1 4.-1.-1.0 1.-1.-1.4"},
      {"spyware that is reported failed under another's task is still to be acted on",
       "0.2.-1.0 0.4.-1.0 1.-1.-1.4 6.-1.-1.0 9.2.4.0 9.2.2.1 4.-1.-1.0 1.-1.-1.4"},
      {"a request answered in real time after its 3 s holds no task of the next request's",
       "0.2.-1.0 1.-1.-1.4 7.-1.-1.3000 10.2.-1.0 0.0.-1.0 4.-1.-1.0 1.-1.-1.4 6.-1.-1.0 "
       "8.0.-1.5"},
      {"a file's answer in real time is that of its shown item, not of an earlier item left",
       "0.1.-1.0 1.-1.-1.4 2.-1.-1.0 3.-1.-1.0 7.-1.-1.3000 0.1.-1.0 1.-1.-1.4 10.1.-1.0"},
      {"a report of a listed file under a task is no sign that the task is a left request's",
       "0.1.-1.0 1.-1.-1.4 0.4.-1.0 2.-1.-1.0 3.-1.-1.0 7.-1.-1.3000 0.1.-1.0 1.-1.-1.260 "
       "6.-1.-1.0 9.4.1.0 9.4.4.1"},
      {"a target list that is let go holds no request of the next item, which goes by its item",
       "0.0.-1.0 0.1.-1.0 2.-1.-1.0 3.-1.-1.0 1.-1.-1.4 0.0.-1.0 6.-1.-1.0 0.4.-1.0 9.1.0.1 "
       "9.1.4.1 9.1.0.1 9.1.1.1 4.-1.-1.0 12.1.-1.0 1.-1.-1.4 0.4.-1.0 1.-1.-1.0 7.-1.-1.660000 "
       "1.-1.-1.4 10.0.-1.0 4.-1.-1.0 1.-1.-1.260"},
      {"spyware left while its request is held is found again, and its new request goes out",
       "7.-1.-1.3000 0.1.-1.0 0.4.-1.0 7.-1.-1.660000 1.-1.-1.4 13.-1.-1.4 0.0.-1.0 10.1.-1.0 "
       "4.-1.-1.0 1.-1.-1.4 13.-1.-1.12 0.0.-1.0 5.-1.-1.0 2.-1.-1.0 3.-1.-1.0 6.-1.-1.0 "
       "2.-1.-1.0 4.-1.-1.0 2.-1.-1.0 3.-1.-1.0 12.1.-1.0 0.4.-1.0 0.1.-1.0 0.1.-1.0 1.-1.-1.4"},
      {"a virus whose held request times out is found again, and its new request goes out",
       "0.1.-1.0 1.-1.-1.4 0.0.-1.0 10.1.-1.0 4.-1.-1.0 0.3.-1.0 1.-1.-1.4 13.-1.-1.30 0.3.-1.0 "
       "13.-1.-1.12 7.-1.-1.660000 4.-1.-1.0 2.-1.-1.0 0.3.-1.0 3.-1.-1.0 1.-1.-1.4 6.-1.-1.0 "
       "0.0.-1.0 13.-1.-1.30 13.-1.-1.30 9.3.3.0 12.3.-1.0 0.1.-1.0 7.-1.-1.3000 4.-1.-1.0 "
       "0.3.-1.0 1.-1.-1.4"},
      {"a report under an item request's task of a file that a left target list names is news",
       "0.0.-1.0 1.-1.-1.4 6.-1.-1.0 9.0.0.1 9.0.1.0 4.-1.-1.0 1.-1.-1.4 2.-1.-1.0 3.-1.-1.0 "
       "7.-1.-1.3000 0.0.-1.0 1.-1.-1.4 6.-1.-1.0 9.0.1.0 9.0.0.1"},
      {"a restart that an answer needs, asked and answered later before the answer, ends the wait",
       "0.2.-1.0 1.-1.-1.4 6.-1.-1.0 17.-1.-1.0 14.-1.-1.0 8.2.-1.60002"},
      {"a restart that an answer needs, asked and answered now before the answer, ends the wait",
       "0.0.-1.0 1.-1.-1.4 6.-1.-1.0 17.-1.-1.0 18.-1.-1.0 8.0.-1.60002 0.1.-1.0"},
      {"a listed file that an action's task reports deleted says so in its run",
       "0.1.-1.0 1.-1.-1.4 0.3.-1.0 6.-1.-1.0 9.1.3.1 9.1.1.1 4.-1.-1.0 1.-1.-1.4"},
      {"spyware that real-time scanning has quarantined says so in its run", "16.2.-1.2 1.-1.-1.4"},
      {"spyware that real-time scanning has handled says so in its run", "16.4.-1.3 1.-1.-1.4"},
      {"a time-out under the question whether to leave shows once the user keeps waiting",
       "0.1.-1.0 1.-1.-1.4 2.-1.-1.0 13.-1.-1.30 13.-1.-1.30 4.-1.-1.0"},
      {"the end of task 0 is no answer to the alert's action", "0.1.-1.0 1.-1.-1.4 19.-1.-1.0"},
      {"the status of task 0 is no answer to the alert's action", "0.3.-1.0 1.-1.-1.4 19.-1.-1.2"},
      {"spyware that real-time scanning has handled is shown, also after its kind's action failed",
       "0.2.-1.0 1.-1.-1.4 6.-1.-1.0 12.2.-1.0 16.3.-1.3 4.-1.-1.0"},
  };
  // CHECK lets the loop go on after a story that fails, so one run reports every broken story,
  // each with its name.
  for (const auto& story : stories) {
    CAPTURE(story.name);
    CHECK(test::PlayAlertStory(story.events));
  }
}

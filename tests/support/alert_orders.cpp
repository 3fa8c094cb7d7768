#include "tests/support/alert_orders.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/model_alert_orders.h"
#include "tests/support/ratio.h"
#include "tests/support/wait.h"

namespace test {
namespace {

using model::AlertEvent;
using model::AlertOrders;
using model::Divergence;

// Long enough for the module to show what it will show, on a machine that is not overloaded. A
// story is shortened with less, and the shortest is played once more with the full time.
constexpr DWORD kPlayPatienceMs = 5'000;
constexpr DWORD kShrinkPatienceMs = 1'000;
// The console may shut the module down at any step, about once in so many.
constexpr size_t kStepsPerUnload = 400;

struct Outcome {
  std::vector<AlertEvent> played;  // Up to the one after which it failed.
  CString failure;
  CString story;
  size_t alerts = 0;
  size_t requests = 0;
};

// As the failure prints it, and as `PlayAlertStory` takes it.
CString EventsText(const std::vector<AlertEvent>& events) {
  CString text;
  for (const AlertEvent& event : events) {
    text += Format("%d.%d.%d.%u ", static_cast<int>(event.kind), event.object, event.other,
                   event.value);
  }
  return text;
}

std::vector<AlertEvent> ParseEvents(const char* text) {
  std::vector<AlertEvent> events;
  int kind = 0;
  AlertEvent event{};
  for (int read = 0; std::sscanf(text, " %d.%d.%d.%u%n", &kind, &event.object, &event.other,
                                 &event.value, &read) == 4;
       text += read) {
    event.kind = static_cast<AlertEvent::Kind>(kind);
    events.push_back(event);
  }
  return events;
}

// How a failure breaks its promise, whichever files and texts it names: a shorter story must fail
// the same way, not only the same promise, so that it is still the same fault.
CString WayOf(const CString& failure) {
  static const std::regex kNamed(R"((C:\\[^ ,"]*)|("[^"]*"))");
  return std::regex_replace(std::string(failure.GetString()), kNamed, "_").c_str();
}

// The events of the seed, or else those of the script that still apply.
Outcome Play(uint32_t seed, size_t steps, const std::vector<AlertEvent>* script) {
  ModuleHost host;
  model::World world(host, seed);
  AlertOrders orders(world);
  Outcome outcome;
  const auto step = [&](const AlertEvent& event) {
    outcome.played.push_back(event);
    try {
      orders.Apply(event);
      CString difference;
      if (!WaitUntil([&] { return (difference = orders.Compare()).IsEmpty(); },
                     model::PatienceMs)) {
        outcome.failure = difference;
      }
    } catch (const Divergence& divergence) {
      outcome.failure = divergence.what;
    }
    return outcome.failure.IsEmpty();
  };

  bool going = true;
  if (script != nullptr) {
    for (const AlertEvent& event : *script) {
      if (orders.Applies(event) && !(going = step(event))) break;
    }
  } else {
    for (size_t n = 0; n < steps && going && !orders.Unloaded(); ++n) {
      if (world.Roll(kStepsPerUnload) == 0) {
        going = step({AlertEvent::Kind::Unload});
        break;
      }
      const std::vector<model::WeighedEvent> events = orders.Possible();
      size_t total = 0;
      for (const auto& each : events) total += each.weight;
      size_t lot = world.Roll(total);
      const auto picked = std::ranges::find_if(events, [&](const auto& each) {
        if (lot < each.weight) return true;
        lot -= each.weight;
        return false;
      });
      going = step(picked->event);
    }
    // The service falls silent, and the console shuts the module down.
    if (going && !orders.Unloaded()) going = step({AlertEvent::Kind::Silence, -1, -1, 3'000});
    if (going && !orders.Unloaded()) step({AlertEvent::Kind::Unload});
  }
  outcome.story = world.Story();
  outcome.alerts = orders.AlertsShown();
  outcome.requests = orders.Requests();
  return outcome;
}

// Delta debugging: leaves out ever smaller parts of the story, while it still fails the same way.
std::vector<AlertEvent> Shrink(std::vector<AlertEvent> events, const CString& way, double seconds) {
  const Stopwatch watch;
  size_t parts = 2;
  while (events.size() > 1 && watch.Seconds() < seconds) {
    bool shortened = false;
    for (size_t part = 0; part < parts && !shortened; ++part) {
      const size_t begin = part * events.size() / parts;
      const size_t end = (part + 1) * events.size() / parts;
      std::vector<AlertEvent> rest(events.begin(), events.begin() + begin);
      rest.insert(rest.end(), events.begin() + end, events.end());
      const Outcome outcome = Play(0, 0, &rest);
      if (WayOf(outcome.failure) == way) {
        events = outcome.played;
        parts = std::max<size_t>(parts - 1, 2);
        shortened = true;
      }
    }
    if (!shortened) {
      if (parts >= events.size()) break;
      parts = std::min(parts * 2, events.size());
    }
  }
  return events;
}

}  // namespace

bool PlayAlertOrders(uint32_t seed, size_t steps, AlertOrderCounts& counts, double shrinkSeconds) {
  model::PatienceMs = kPlayPatienceMs;
  const Outcome outcome = Play(seed, steps, nullptr);
  ++counts.runs;
  counts.steps += outcome.played.size();
  counts.alerts += outcome.alerts;
  counts.requests += outcome.requests;
  if (outcome.failure.IsEmpty()) return true;
  ++counts.failed;

  const CString way = WayOf(outcome.failure);
  model::PatienceMs = kShrinkPatienceMs;
  std::vector<AlertEvent> shortest = Shrink(outcome.played, way, shrinkSeconds);
  model::PatienceMs = kPlayPatienceMs;
  Outcome told = Play(0, 0, &shortest);
  if (WayOf(told.failure) != way) told = outcome;
  // The shorter story may name other files; the first story's events are kept too.
  const CString first = told.failure == outcome.failure
                            ? CString()
                            : Format("first events: %s\n", EventsText(outcome.played));
  const CString report = Format(
      "seed %u fails after %u events: %s\n%sshortest story, %u events, fails: %s\n%sevents: %s",
      seed, outcome.played.size(), outcome.failure, first, told.played.size(), told.failure,
      told.story, EventsText(told.played));
  std::printf("alert orders: %s\n", report.GetString());
  FAIL_CHECK(std::string(report));
  return false;
}

}  // namespace test

namespace test {

bool PlayAlertStory(const char* events) {
  model::PatienceMs = kPlayPatienceMs;
  const std::vector<AlertEvent> script = ParseEvents(events);
  const Outcome outcome = Play(0, 0, &script);
  if (outcome.failure.IsEmpty()) return true;
  FAIL_CHECK(std::string(Format("fails: %s\n%s", outcome.failure, outcome.story)));
  return false;
}

}  // namespace test

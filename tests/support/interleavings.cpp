/*
 * Drives the module one random move at a time and compares it with the model after each. ListMoves
 * gathers what the user, the alert and the service could do next, and Step picks one by weight,
 * makes it and polls Compare until module and model agree. Compare also reads the service's log,
 * where each new request must be claimed by a party and becomes an Action. The service's moves
 * then announce, answer and end that action, telling both the party and the module. Everything
 * random comes from the one World, so the order of its rolls is part of what a seed means.
 */
#include "tests/support/interleavings.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <list>
#include <memory>

#include "tests/support/model_alert.h"
#include "tests/support/model_page.h"
#include "tests/support/wait.h"
#include "tests/support/window_finder.h"

namespace test {
namespace {

using namespace model;
using namespace standin;

constexpr size_t kMostPages = 2;
constexpr size_t kMostAlertBacklog = 4;

// A request that is with the service. Tasks are announced in the order of their requests, and go
// on from there in any order.
struct Action {
  std::shared_ptr<Party> party;
  Party::Ticket ticket;
  const Object* object;
  ScanRequest request;
  uint32_t task = kNoTask;
  bool answered = false;
};

// Announced actions stand before unannounced ones in `actions`, because requests are appended and
// announced from the front. The list keeps iterators and references valid while others are added
// or erased, which the moves that capture them need.
class Interleaving {
 public:
  Interleaving(ModuleHost& host, uint32_t seed, InterleavingCounts& counts)
      : world(host, seed), counts(counts) {}

  void Play(size_t steps);
  [[nodiscard]] const CString& Story() const { return world.Story(); }

 private:
  using Position = std::list<Action>::iterator;

  bool Step(bool beginsThings);
  [[nodiscard]] Moves ListMoves(bool beginsThings);
  [[nodiscard]] std::vector<std::shared_ptr<Party>> Parties() const;

  void Announce(Action& action);
  void AnnounceFrom(Position first);
  void Answer(Action& action);
  void End(Position action);

  void ReadServiceLog();
  void TakeRequest(const ScanRequest& request);
  [[nodiscard]] CString Compare();

  World world;
  InterleavingCounts& counts;
  std::shared_ptr<Alert> alert = std::make_shared<Alert>(world);
  std::vector<std::shared_ptr<Page>> pages;
  std::list<Action> actions;
  // Pages and item actions draw their task numbers from this one counter, so a number never stands
  // for two tasks.
  uint32_t lastTask = 100;
  size_t messagesRead = 0;
};

void Interleaving::Play(size_t steps) {
  // While things may begin, a change of policy is always on offer, so the loop cannot end before
  // `steps`. After that it runs until no move is left, and those steps are counted too.
  for (size_t step = 0; Step(step < steps); ++step) ++counts.steps;
  counts.alerts += alert->ItemsShown();
  REQUIRE(VisibleWindows().empty());
  world.host.Stop();
  // Looks once more after the stop, so that a request nobody chose still fails when it was sent as
  // the last window closed.
  ReadServiceLog();
}

bool Interleaving::Step(bool beginsThings) {
  const Moves moves = ListMoves(beginsThings);
  std::vector<const Move*> lots;
  // Each move is entered as often as its weight says. With one announced, unanswered action and
  // nothing else to do, there are 10 lots for its answer and 1 for its end, so it ends unanswered
  // about once in 11 times.
  for (const Move& move : moves) lots.insert(lots.end(), move.weight, &move);
  if (lots.empty()) return false;
  world.Pick(lots)->make();

  CString difference;
  // The module works on its own threads, so a difference counts only when it outlasts the wait;
  // the last one found is reported.
  if (!WaitUntil([&] { return (difference = Compare()).IsEmpty(); })) FAIL(difference);
  // Pages go only after the comparison has passed, so a page that has just closed is still checked
  // once.
  std::erase_if(pages, [this](const auto& page) {
    if (!page->IsClosed()) return false;
    counts.itemsFound += page->ItemsFound();
    counts.itemsListed += page->ItemsShown();
    return true;
  });
  return true;
}

Moves Interleaving::ListMoves(bool beginsThings) {
  Moves moves;
  for (const auto& party : Parties()) party->AddMoves(moves);
  for (auto action = actions.begin(); action != actions.end(); ++action) {
    if (action->task == kNoTask) {
      // Requests can be mixed up only when several wait, so a single one waits longer.
      moves.push_back(
          {std::next(action) == actions.end() ? 4U : 24U, [=, this] { AnnounceFrom(action); }});
      // Only the first unannounced action may be announced next, and all behind it are unannounced
      // as well.
      break;
    }
    if (!action->answered) moves.push_back({10, [=, this] { Answer(*action); }});
    moves.push_back({action->answered ? 16U : 1U, [=, this] { End(action); }});
  }
  if (!beginsThings) return moves;

  moves.push_back({3, [this] { world.ChangePolicy(); }});
  // The limits on backlog and pages hold back new things only; what has begun always keeps its
  // moves.
  if (alert->Backlog() < kMostAlertBacklog) moves.push_back({6, [this] { alert->Detect(); }});
  if (pages.size() < kMostPages) {
    moves.push_back({20, [this] {
                       pages.push_back(
                           std::make_shared<Page>(world, ++lastTask, world.Roll(3) == 0));
                       ++counts.scans;
                     }});
  }
  return moves;
}

std::vector<std::shared_ptr<Party>> Interleaving::Parties() const {
  std::vector<std::shared_ptr<Party>> parties(pages.begin(), pages.end());
  parties.push_back(alert);
  return parties;
}

// Only the tasks that follow at once can show the module that one is of a request given up.
void Interleaving::AnnounceFrom(Position first) {
  // The ticket is looked at after the announcement. If its request has been given up, the later
  // ones are announced in the same step, half of the time with the first one's answer in between.
  Announce(*first);
  if (!first->party->HasGivenUp(first->ticket)) return;
  if (world.Roll(2) == 0) Answer(*first);
  for (auto later = std::next(first); later != actions.end(); ++later) Announce(*later);
}

void Interleaving::Announce(Action& action) {
  const ScanRequest& request = action.request;
  action.task = ++lastTask;
  world.Note(Format("service: task %u is for %s of %u", action.task, action.object->path,
                    request.actsFor));
  action.party->OnAnnounced(action.ticket);
  // A request for targets is answered with a full task description, any other with a bare start.
  // Answer and End make the same distinction, so the three must change together.
  if (request.id == MSG_SCAN_TARGETS) {
    world.Tell(TaskInfo{.task = action.task,
                        .actsFor = request.actsFor,
                        .virusAction = request.VirusAction(),
                        .flags = option::kTarget,
                        .targets = request.targets});
  } else {
    world.Tell(TaskStarted{action.task, kItemAction});
  }
}

void Interleaving::Answer(Action& action) {
  // A status names no object, so it is the answer that most easily reaches the wrong one.
  const bool byStatus = world.Roll(actions.size() > 1 ? 2 : 6) == 0;
  // A status always reports a failure, so its error below is ERROR_ACCESS_DENIED.
  const bool succeeds = !byStatus && world.Roll(5) != 0;
  world.Note(Format("service: task %u %s%s", action.task, succeeds ? "succeeds" : "fails",
                    byStatus ? " with a status" : ""));
  const Finding finding{action.object->path, action.object->sample, action.request.ItemAction(),
                        succeeds ? 0U : ERROR_ACCESS_DENIED};
  action.answered = true;
  action.party->OnAnswer(action.ticket, finding.action, succeeds);
  if (byStatus) {
    world.Tell(ActionStatus{action.task, finding.error});
  } else if (action.request.id == MSG_SCAN_TARGETS) {
    world.Tell(EncodeFinding(finding, action.task, MSG_INFECTION_FOUND));
  } else {
    // Either message may carry the result of an item action, so both are tried.
    const uint32_t id = world.Pick(std::array{MSG_SCAN_INFECTION, MSG_ITEM_ACTION_RESULT});
    world.Tell(EncodeFinding(finding, action.task, id));
  }
}

void Interleaving::End(Position action) {
  world.Note(Format("service: task %u ends", action->task));
  if (action->request.id == MSG_SCAN_TARGETS) {
    world.Tell(Statistics{.id = MSG_SCAN_STATUS, .task = action->task});
  } else {
    world.Tell(ScanFinished{.task = action->task, .options = kItemAction});
  }
  // The party is told before the erase, which destroys the action and its ticket.
  action->party->OnTaskEnded(action->ticket);
  actions.erase(action);
}

void Interleaving::ReadServiceLog() {
  const AntiVirusService& service = world.host.service;
  // Compare polls this many times in a step. `messagesRead` makes sure that each message is taken
  // only once.
  if (service.ReceivedIds().size() == messagesRead) return;
  const std::vector<Message> log = service.Received();
  for (; messagesRead < log.size(); ++messagesRead) {
    const Message& message = log[messagesRead];
    if (message.id == MSG_SCAN_REQUEST || message.id == MSG_SCAN_TARGETS) {
      TakeRequest(DecodeScanRequest(message).value());
    } else if (message.id == MSG_CANCEL_SCAN || message.id == MSG_STOP_SCAN_TASK) {
      const uint32_t task = TaskOf(message);
      // A stop must match a task that the model has put in `stoppedTasks`. One that matches
      // nothing fails here, and one that never comes keeps Compare from passing.
      if (std::erase(world.stoppedTasks, task) == 0) FAIL("nobody has stopped the task ", task);
    }
  }
}

void Interleaving::TakeRequest(const ScanRequest& request) {
  const std::vector<CString> paths = request.ItemPaths();
  world.Note(Format("  request: action %u on %s for %u", request.ItemAction(),
                    doctest::toString(paths).c_str(), request.actsFor));
  ++counts.requests;
  for (const Object& object : world.objects) {
    // Only an item action on exactly one known object can be claimed, by the party whose task it
    // acts for.
    if (!request.IsItemAction() || paths != std::vector{object.path}) continue;
    for (const auto& party : Parties()) {
      if (party->Task() != request.actsFor) continue;
      if (const auto ticket = party->Claim(object, request.ItemAction())) {
        actions.push_back({party, *ticket, &object, request});
        return;
      }
    }
  }
  FAIL("nobody has chosen what the last request asks for");
}

CString Interleaving::Compare() {
  // The log comes first, since claiming a request changes what the parties expect to see.
  ReadServiceLog();
  if (!world.stoppedTasks.empty()) return "the service has not been told to stop";
  for (const auto& party : Parties()) {
    if (CString difference = party->Compare(); !difference.IsEmpty()) return difference;
  }
  return world.CompareExclusions();
}

}  // namespace

bool PlayInterleaving(uint32_t seed, size_t steps, InterleavingCounts& counts) {
  ModuleHost host;
  Interleaving interleaving(host, seed, counts);
  // doctest puts this text together only when an assertion fails, so it holds the story up to that
  // point.
  INFO("seed ", seed, ", after these steps:\n", std::string(interleaving.Story()));
  try {
    // FAIL and REQUIRE throw this once they have reported the failure. Other exceptions pass
    // through.
    interleaving.Play(steps);
  } catch (const doctest::detail::TestFailureException&) {
    return false;
  }
  return true;
}

}  // namespace test

/*
 * Walks a road once for each place, with a failure planted there, and gathers what went wrong.
 * Sabotage hooks the bus or plans failing library calls, and tells when the failure has struck.
 * The walking code plays the user's steps and gives up once the bus stays still. WalkOnce then
 * closes the windows with the failures lifted, and checks the claims that were read, the objects
 * left over and the faults noted.
 */
#include "tests/support/failing_neighbours.h"

#include <doctest/doctest.h>

#include <atomic>
#include <optional>

#include "framework/format.h"
#include "standins/qvma32/bus_control.h"
#include "tests/support/fault_watch.h"
#include "tests/support/user.h"
#include "tests/support/wait.h"

namespace test {
namespace {

// After a failure the next window may never come, so the user gives up once the bus has been still
// for this long. Giving up too soon only shortens the walk.
constexpr DWORD kUserPatienceMs = 60;

// The three counts are added up, so a difference tells that something was left over, but not of
// which kind.
uint32_t CountLibraryObjects() {
  return standin::BusControlCounts().messages + standin::PolicyControlLiveVariables() +
         standin::PolicyControlLivePackages();
}

// For its lifetime, the neighbours fail at one place. What the test's own thread sends plays the
// user, and always gets through.
class Sabotage {
 public:
  Sabotage(ModuleHost& host, Failure failure, uint32_t place)
      : host(host), failure(failure), place(place) {
    if (IsOfLibrary(failure)) {
      standin::ControlSetFailurePlan({.nthCall = place,
                                      .forGood = failure == Failure::EveryLibraryCall,
                                      .caller = host.Library()});
    }
    // Library failures need the hook as well, because TryStep follows the message count to see
    // whether the bus still moves. It is set last, when all the members it uses are ready.
    standin::BusControlSetHook(OnTraffic, this);
  }
  Sabotage(const Sabotage&) = delete;
  Sabotage& operator=(const Sabotage&) = delete;
  // The event is set first, since a sender may still be held in Delay. Then the hook and the plan
  // are taken back, so that whatever comes later meets no failure.
  ~Sabotage() {
    LetLateMessageGo();
    standin::BusControlSetHook(nullptr, nullptr);
    standin::ControlSetFailurePlan({});
  }

  [[nodiscard]] bool HasStruck() const {
    // Places are counted on after the failure, so the count may already be past the one asked for.
    return IsOfLibrary(failure) ? standin::ControlFailedCalls() > 0 : places >= place;
  }
  [[nodiscard]] uint32_t MessageCount() const { return messages; }
  void LetLateMessageGo() const { userGaveUp.Set(); }

 private:
  static QvmaStatus __cdecl OnTraffic(const standin::BusTraffic& traffic, void* self) {
    return static_cast<Sabotage*>(self)->Decide(traffic);
  }

  QvmaStatus Decide(const standin::BusTraffic& traffic) {
    // The host's client is on the user's side too. Letting it through also keeps the message that
    // Delay posts again from being counted or delayed a second time.
    if (GetCurrentThreadId() == userThread || host.client.Oid() == traffic.sender) return QVMA_OK;
    ++messages;
    switch (failure) {
      // With place 3, messages 1 and 2 pass, 3 is refused and 4 passes. EveryMessage refuses 4 as
      // well.
      case Failure::OneMessage: return ++places == place ? QVMA_E_FAILED : QVMA_OK;
      case Failure::EveryMessage: return ++places >= place ? QVMA_E_FAILED : QVMA_OK;
      case Failure::LateAnswer:
        // Only awaited messages count as places here, because holding up one that nobody waits for
        // would not make an answer late.
        return IsAwaited(traffic) && ++places == place ? Delay(traffic) : QVMA_OK;
      case Failure::Silence:
        if (IsAwaited(traffic)) ++places;
        // Only awaited messages bring the silence nearer, but once it has begun, policy reads time
        // out too. Posts of the module still pass.
        return HasStruck() && !IsPostOfModule(traffic) ? QVMA_E_TIMEOUT : QVMA_OK;
      case Failure::LibraryCall:
      case Failure::EveryLibraryCall: break;
    }
    return QVMA_OK;
  }

  [[nodiscard]] bool IsPostOfModule(const standin::BusTraffic& traffic) const {
    return traffic.posted && moduleOid == traffic.sender;
  }

  // A policy read that comes late is one that has failed, and those are tried already.
  [[nodiscard]] bool IsAwaited(const standin::BusTraffic& traffic) const {
    return !IsPostOfModule(traffic) && host.policy.Oid() != traffic.destination;
  }

  QvmaStatus Delay(const standin::BusTraffic& traffic) {
    // A message to the module is held on its sender's thread until the user has given up, and then
    // goes through.
    if (moduleOid != traffic.sender) {
      userGaveUp.Wait();
      return QVMA_OK;
    }
    // The request arrives, and its sender is spared the wait for the time-out.
    host.client.Post(traffic.destination,
                     {traffic.id, {traffic.data, traffic.data + traffic.size}});
    return QVMA_E_TIMEOUT;
  }

  ModuleHost& host;
  const Failure failure;
  const uint32_t place;
  const CString moduleOid = standin::UiModuleOid();
  // Taken at construction, so the object must be made on the thread that plays the user.
  const DWORD userThread = GetCurrentThreadId();
  // Once set it stays set, so a message that is delayed only afterwards does not wait at all.
  const Event userGaveUp = Event::ManualReset();
  std::atomic<uint32_t> messages = 0;
  std::atomic<uint32_t> places = 0;
};

bool TryStep(Flow& flow, const Sabotage& sabotage) {
  bool stepped = false;
  // The wait also ends when the failure strikes, so the lambda keeps what Step answered. Otherwise
  // a step already taken would look like one that was not.
  static_cast<void>(WaitUntil([&] { return (stepped = flow.Step()) || sabotage.HasStruck(); }));
  // An empty `seen` equals no count, so there is at least one round. If the count goes from 12 to
  // 14 during a round, another follows; if it stays at 14, the user gives up.
  for (std::optional<uint32_t> seen; !stepped && seen != sabotage.MessageCount();) {
    seen = sabotage.MessageCount();
    static_cast<void>(WaitUntil(user::IsInputTaken));
    stepped = WaitUntil([&] { return flow.Step(); }, kUserPatienceMs);
  }
  return stepped;
}

void WalkAsFarAsPossible(Flow& flow, const Sabotage& sabotage) {
  while (!flow.IsAtEnd() && TryStep(flow, sabotage)) {
  }
}

// What was held up may still bring a window.
[[nodiscard]] std::vector<CString> CloseUntilQuiet(ModuleHost& host, Flow& flow) {
  std::vector<CString> stuck;
  do {
    // Windows are read before they are closed, so that the claims of late ones are judged as well.
    flow.ReadWindows();
    stuck = user::CloseEverything();
  } while (stuck.empty() && !WaitUntilQuiet(host));
  return stuck;
}

struct Walk {
  bool struck = false;
  bool stuck = false;
  bool atEnd = false;
  std::vector<CString> faults;
};

Walk WalkOnce(ModuleHost& host, Road road, Failure failure, uint32_t place) {
  Flow flow(host, road);
  Walk walk;
  // Made before the sabotage and kept beyond it, so that faults during the closing of the windows
  // count too.
  const FaultWatch watch(host.Library());
  const uint32_t libraryObjects = CountLibraryObjects();
  std::vector<CString> stuck;
  {
    const Sabotage sabotage(host, failure, place);
    WalkAsFarAsPossible(flow, sabotage);
    if (!flow.IsAtEnd()) {
      user::LetTimePass();
      static_cast<void>(WaitUntil(user::IsInputTaken));
      // Half of the late messages find their window still open.
      if (place % 2 == 0) sabotage.LetLateMessageGo();
      WalkAsFarAsPossible(flow, sabotage);
    }
    flow.ReadWindows();
    stuck = user::CloseEverything();
    walk.struck = sabotage.HasStruck();
  }
  if (stuck.empty()) stuck = CloseUntilQuiet(host, flow);

  for (const CString& title : stuck) walk.faults.push_back("cannot be closed: " + title);
  for (const CString& claim : flow.Untruths()) walk.faults.push_back("not so: " + claim);
  // A walk that met its failure may end early. One that did not must have reached the end and read
  // all the claims the road expects.
  if (!walk.struck && !flow.IsComplete()) {
    walk.faults.push_back(Format("ends after step %u although nothing failed", flow.StepsTaken()));
  }
  // Other threads may release their objects a little later, hence the wait. Fewer than before is
  // fine, since older objects may have gone meanwhile.
  if (!WaitUntil([&] { return CountLibraryObjects() <= libraryObjects; })) {
    walk.faults.emplace_back("a message, variable or package is not released");
  }
  if (watch.Count() > 0) {
    walk.faults.push_back(Format("%d exceptions swallowed or faults forgiven", watch.Count()));
  }
  walk.stuck = !stuck.empty();
  walk.atEnd = flow.IsAtEnd();
  return walk;
}

}  // namespace

CString NameOf(Failure failure) {
  // Indexed by the enumerator's value, so the names must keep the order of Failure.
  constexpr std::array kNames = {
      "one message fails", "all messages fail",      "late answer",
      "silence",           "one library call fails", "all library calls fail"};
  static_assert(kNames.size() == kFailures.size());
  return kNames.at(static_cast<size_t>(failure));
}

bool IsOfLibrary(Failure failure) {
  return failure == Failure::LibraryCall || failure == Failure::EveryLibraryCall;
}

FailureFigures FailAtEachPlace(ModuleHost& host, Road road, Failure failure, Places places) {
  FailureFigures figures;
  // With first 1 and stride 3 the places are 1, 4, 7 and so on. Without a given last one, the
  // break below ends the loop.
  for (uint32_t place = places.first; place <= places.last; place += places.stride) {
    REQUIRE(WaitUntilQuiet(host));
    const Walk walk = WalkOnce(host, road, failure, place);
    if (walk.struck) ++figures.walks;
    figures.faults += static_cast<int>(walk.faults.size());
    for (const CString& fault : walk.faults) {
      FAIL_CHECK(Format("%s, %s at place %u: %s", NameOf(road), NameOf(failure), place, fault));
    }
    // The module may still wait for an answer about a file that the next walk will name again.
    if (!walk.atEnd) StartAfresh(host);
    // If this place was not reached, no later one would be. A window that cannot be closed would
    // spoil the next walk.
    if (!walk.struck || walk.stuck) break;
  }
  return figures;
}

}  // namespace test

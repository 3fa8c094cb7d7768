/*
 * Both tests note the windows and threads of the process before they start the module, drive it
 * along a road with a Flow, unload it and compare what is left with those notes. Expect turns a
 * broken rule into a failed check and a count in the figures, and Unload keeps the slowest time
 * with its point. The random test goes on until its rounds are up or a fault is counted. The other
 * unloads once while chosen peers are held silent, then lets them speak and walks the whole road
 * again.
 */
#include "tests/support/unloading.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <random>
#include <set>

#include "framework/format.h"
#include "framework/scope_guard.h"
#include "framework/window.h"
#include "standins/qvma32/bus_control.h"
#include "tests/support/leaks.h"
#include "tests/support/ratio.h"
#include "tests/support/wait.h"

namespace test {
namespace {

// What follows a step takes from a fraction of a millisecond to some tens of them.
constexpr double kLongestLingerSeconds = 0.06;
constexpr int kOneInHowManyDuringStartUp = 6;
// The longest that the module waits for one answer: that of the policy manager.
constexpr DWORD kLongestRequestMs = 15'000;

// Both events stay set once set: one Set of `ended` frees every waiting peer, and later messages
// pass without a stop.
struct Silence {
  Event begun = Event::ManualReset();
  Event ended = Event::ManualReset();
};

// Once the library is gone, its address is free or holds something else, so both the kind of
// memory and the base must match. A failed query leaves the zeros, which match neither.
bool IsMapped(HMODULE library) {
  MEMORY_BASIC_INFORMATION region{};
  VirtualQuery(library, &region, sizeof region);
  return region.Type == MEM_IMAGE && region.AllocationBase == library;
}

// Hidden and message-only ones too.
std::set<HWND> WindowsOfProcess() {
  std::set<HWND> windows;
  for (const HWND parent : {HWND{}, HWND_MESSAGE}) {
    for (HWND window = nullptr;
         (window = FindWindowExA(parent, window, nullptr, nullptr)) != nullptr;) {
      DWORD process = 0;
      GetWindowThreadProcessId(window, &process);
      if (process == GetCurrentProcessId()) windows.insert(window);
    }
  }
  return windows;
}

int CountWindows() { return static_cast<int>(WindowsOfProcess().size()); }

// The classes of the windows that have come since, which tell whose they are; empty when none has.
CString NewWindowClasses(const std::set<HWND>& before) {
  CString classes;
  for (const HWND window : WindowsOfProcess()) {
    if (before.contains(window)) continue;
    const char* hidden = IsWindowVisible(window) ? "" : " (hidden)";
    classes += Format(" %s%s", Window(window).GetClass(), hidden);
  }
  return classes;
}

// A class is found with its own module's handle only, unless it is the system's.
bool HasWindowClass(HMODULE library) {
  // Names of classes are registered as atoms from 0xC000 to 0xFFFF, so trying all 16,384 finds a
  // class without knowing its name. The second query, with another module's handle, rules out the
  // classes that any module can see.
  for (UINT atom = MAXINTATOM; atom <= USHRT_MAX; ++atom) {
    WNDCLASSA info{};
    if (GetClassInfoA(library, MAKEINTATOM(atom), &info) &&
        !GetClassInfoA(GetModuleHandleA("kernel32.dll"), MAKEINTATOM(atom), &info)) {
      return true;
    }
  }
  return false;
}

// Counts from the start of the flow, not from this call: with 2 steps taken and a count of 3, it
// takes one more. False when a step does not succeed in time.
bool TakeSteps(Flow& flow, size_t count) {
  while (flow.StepsTaken() < count) {
    if (!WaitUntil([&] { return flow.Step(); })) return false;
  }
  return true;
}

// Squaring the share favours short pauses: a share of 0.5 gives 0.25 * 0.06 s = 15 ms, so half of
// the pauses are shorter than that.
void Linger(std::mt19937& random) {
  const double share = std::uniform_real_distribution<>(0, 1)(random);
  const Stopwatch stopwatch;
  while (stopwatch.Seconds() < share * share * kLongestLingerSeconds) Sleep(0);
}

// Says where it has got to.
CString GoToRandomPoint(ModuleHost& host, std::mt19937& random) {
  if (random() % kOneInHowManyDuringStartUp == 0) {
    host.Initialize();
    return "start-up";
  }
  const Road road = kRoads.at(random() % kRoads.size());
  Flow flow(host, road);
  // From 1 to one less than the whole road: with 5 steps, the remainder is 0 to 3 and the result 1
  // to 4. The road needs at least two steps, or the divisor is zero.
  const size_t steps = 1 + random() % (flow.StepCount() - 1);
  host.Start();
  const CString point = Format("%s, step %u", NameOf(road), steps);
  if (!TakeSteps(flow, steps)) FAIL(point, " is not reached from step ", flow.StepsTaken());
  return point;
}

// FAIL_CHECK does not throw, so the remaining checks of the same round still run and report.
void Expect(bool holds, const CString& point, const CString& fault, UnloadFigures& figures) {
  if (holds) return;
  ++figures.faults;
  FAIL_CHECK(Format("unloaded at %s: %s", point, fault));
}

void Unload(ModuleHost& host, const CString& point, UnloadFigures& figures) {
  const Stopwatch stopwatch;
  host.Unload();
  const double seconds = stopwatch.Seconds();
  if (seconds <= figures.longestSeconds) return;
  figures.longestSeconds = seconds;
  figures.slowestPoint = point;
}

void ExpectPeersTold(const ModuleHost& host, const CString& point, UnloadFigures& figures) {
  Expect(!standin::BusControlIsRegistered(standin::UiModuleOid().GetString()), point,
         "it is still on the bus", figures);
  Expect(host.session.Menu().empty(), point, "a menu item is left", figures);
  Expect(host.policy.Subscriptions().empty(), point, "a subscription is left", figures);
}

}  // namespace

UnloadFigures UnloadAtRandom(ModuleHost& host, uint32_t seed, int rounds) {
  std::mt19937 random(seed);
  UnloadFigures figures;
  std::set<HMODULE> addresses;
  // These counts are the limits for all rounds, so a leak cannot raise the mark for the next
  // round.
  const int windows = CountWindows();
  const int threads = CountThreads();
  for (standin::BusPeer* peer : host.Peers()) peer->KeepLog(false);

  for (int round = 0; round < rounds && figures.faults == 0; ++round) {
    const HMODULE library = host.Library();
    addresses.insert(library);
    const CString point =
        GoToRandomPoint(host, random) + Format(" (seed %u, round %d)", seed, round);
    Linger(random);
    Unload(host, point, figures);

    Expect(!IsMapped(library), point, "the library is still mapped", figures);
    Expect(CountWindows() <= windows, point, "a window is left", figures);
    ExpectPeersTold(host, point, figures);
    // Only the threads get time to end; the mapping and the windows must be gone as soon as the
    // unloading returns.
    Expect(WaitUntil([&] { return host.service.IsIdle() && CountThreads() <= threads; }), point,
           "a thread is left", figures);
  }
  // A class outlives its library under the old handle, so each address that the library ever had
  // is searched.
  Expect(std::ranges::none_of(addresses, HasWindowClass), "last", "a window class is left",
         figures);
  return figures;
}

UnloadFigures UnloadAmongSilentPeers(ModuleHost& host, Road road, size_t steps,
                                     const std::vector<standin::BusPeer*>& peers) {
  UnloadFigures figures;
  const CString point =
      Format("%s, step %u, among %u silent peers", NameOf(road), steps, peers.size());
  Flow flow(host, road);
  const std::set<HWND> windows = WindowsOfProcess();
  const int threads = CountThreads();
  host.Start();
  // All steps but the last run while the peers still answer. `steps` must be at least 1, since the
  // subtraction is unsigned.
  REQUIRE(TakeSteps(flow, steps - 1));
  {
    // Shared with the overrides, which stay in the peers after this block and may still run then.
    const auto silence = std::make_shared<Silence>();
    // Frees the peers at the end of the block, and also when a REQUIRE throws; otherwise they
    // would wait forever.
    const ScopeGuard speak([&] { silence->ended.Set(); });
    for (standin::BusPeer* peer : peers) {
      peer->SetOverride([silence](const standin::Message&) {
        silence->begun.Set();
        silence->ended.Wait();
        return std::nullopt;
      });
    }
    REQUIRE(TakeSteps(flow, steps));
    // The module is waiting for an answer when the unloading begins.
    REQUIRE(WaitUntil([&] { return silence->begun.Wait(0); }));
    Unload(host, point, figures);
    // A thread that missed its limit is left to end when its own request gives up, and takes its
    // windows with it.
    CString left;
    const bool gone =
        WaitUntil([&] { return (left = NewWindowClasses(windows)).IsEmpty(); }, kLongestRequestMs);
    Expect(gone, point, Format("windows are left:%s", left), figures);
    Expect(WaitUntil([&] { return CountThreads() <= threads; }, kLongestRequestMs), point,
           "a thread is left", figures);
  }

  // The answer to a ping comes behind all that had piled up.
  for (standin::BusPeer* peer : peers) host.client.Send(peer->Oid(), {standin::MSG_PING});
  REQUIRE(WaitUntil([&] { return host.service.IsIdle(); }));
  StartAfresh(host);
  Flow again(host, road);
  const bool works = again.Run() && again.IsComplete();
  Expect(works, point, Format("the next walk ends after step %u", again.StepsTaken()), figures);
  // Only now can the peers be expected to know of the departure, since they answered nothing
  // during the first unloading.
  host.Unload();
  ExpectPeersTold(host, point, figures);
  return figures;
}

}  // namespace test

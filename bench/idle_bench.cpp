// What the module costs once its work is done and its windows are closed.

#include <doctest/doctest.h>

#include <atomic>
#include <bit>

#include "framework/scope_guard.h"
#include "tests/support/flows.h"
#include "tests/support/ratio.h"

namespace {

using test::Better;

// Longer than the timers that outlast an action.
constexpr DWORD kSettleMs = 4000;
constexpr DWORD kWatchMs = 10'000;

std::atomic<int> messagesTaken = 0;

LRESULT CALLBACK CountMessage(int code, WPARAM removal, LPARAM message) {
  if (removal == PM_REMOVE) ++messagesTaken;
  return CallNextHookEx(nullptr, code, removal, message);
}

// Of all threads, the neighbours' too.
double ProcessorSeconds() {
  constexpr double kUnitsPerSecond = 10'000'000;
  FILETIME unused{};
  FILETIME kernel{};
  FILETIME user{};
  REQUIRE(GetProcessTimes(GetCurrentProcess(), &unused, &unused, &kernel, &user));
  const uint64_t units = std::bit_cast<uint64_t>(kernel) + std::bit_cast<uint64_t>(user);
  REQUIRE(units > 0);
  return static_cast<double>(units) / kUnitsPerSecond;
}

}  // namespace

// A slow timer costs too little to show in the processor time, so messages are counted as well.
TEST_CASE("idle") {
  test::ModuleHost host;
  host.Start();
  const HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, CountMessage, nullptr,
                                       GetWindowThreadProcessId(host.Sheet(), nullptr));
  const ScopeGuard unhook([hook] { UnhookWindowsHookEx(hook); });
  for (const test::Road road : {test::Road::Scan, test::Road::Alert, test::Road::Update}) {
    test::Flow flow(host, road);
    REQUIRE(flow.Run());
    REQUIRE(test::WaitUntilQuiet(host));
  }
  Sleep(kSettleMs);
  REQUIRE(messagesTaken.exchange(0) > 0);

  const double before = ProcessorSeconds();
  const test::Stopwatch watch;
  Sleep(kWatchMs);
  const double seconds = watch.Seconds();
  test::ReportRatio("idle: processor time / time that passes",
                    (ProcessorSeconds() - before) / seconds, Better::Lower, 0.003, 0.001);
  test::ReportRatio("idle: messages of the UI thread / second", messagesTaken / seconds,
                    Better::Lower, 0, 0);
}

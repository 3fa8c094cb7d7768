// The alert's request that waits while the task of one that was let go may still be announced: its
// bound, the timer that ends it, and what comes meanwhile.

#include <algorithm>
#include <atomic>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "framework/sync.h"
#include "tests/dialogs/alert_fixture.h"
#include "tests/support/import_patch.h"
#include "tests/support/user.h"

namespace {

using namespace standin;
using test::ScriptedAlerts;

constexpr uint32_t kTask = ScriptedAlerts::kTask;
constexpr DWORD kTurnTimeMs = test::kServiceTimeMs;
constexpr auto Virus = [](const char* name, uint32_t task = 0, uint32_t result = 0) {
  return ScriptedAlerts::Virus(name, task, result);
};

// The module's clock stands still where the test puts it, so that a figure is exact however slow
// the machine is, until the test lets it run with the system's.
std::atomic<DWORD> moduleNow = 1'000'000;
std::atomic<DWORD> runningSince = 0;

DWORD WINAPI StoppedClock() {
  const DWORD since = runningSince;
  return moduleNow + (since != 0 ? GetTickCount() - since : 0);
}

// The service has had its time to announce a task, and the sheet's doubt timer says so.
void LetServiceTimePass(ScriptedAlerts& host) {
  moduleNow += kTurnTimeMs;
  test::EndDoubts(host);
}

// Chooses "delete", and returns once the alert has handed its request over, whether it went out
// or is held. The alert's own timer ticks no more.
void ChooseDelete(HWND alert) {
  CheckRadioButton(alert, IDC_ALERT_ACTION_1, IDC_ALERT_ACTION_4, IDC_ALERT_ACTION_2);
  REQUIRE(
      test::user::Post(alert, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(GetDlgItem(alert, IDOK))));
  REQUIRE(test::user::AwaitInputTaken());
  test::DeliverTicks(alert, 0);
}

// A left from an alert without its task, and the alert of B, the next file, whose deletion is
// held behind it: nothing of B has reached the service.
HWND HoldDeletionOfB(ScriptedAlerts& host) {
  test::LeaveBeforeItsTask(host, host.Raise(Virus("A")));
  host.WaitForEnd();
  HWND alert = host.Raise(Virus("B"));
  ChooseDelete(alert);
  REQUIRE(host.service.Requests().size() == 1);
  return alert;
}

// B's request is out: its task and answer reach its alert.
void DeleteB(ScriptedAlerts& host, size_t nth) {
  CHECK(host.WaitForRequest(nth).ItemPaths() == std::vector<CString>{"C:\\Files\\B"});
  host.AnnounceAction(kTask);
  host.service.Tell(Virus("B", kTask, standin::RESULT_DELETED));
  test::DismissBox(test::WaitForBox("has been deleted"));
  host.WaitForEnd(2);
}

// The timers that the module has set on a window and not killed.
class LiveTimers {
 public:
  explicit LiveTimers(HMODULE module)
      : setTimer("SetTimer", Set, module), killTimer("KillTimer", Kill, module) {}

  [[nodiscard]] bool AnyOf(HWND window) const {
    const ScopedLock guard(lock);
    return std::ranges::any_of(live, [=](const auto& each) { return each.first == window; });
  }

 private:
  static UINT_PTR WINAPI Set(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
    const UINT_PTR set = SetTimer(window, id, elapse, procedure);
    if (set != 0 && window != nullptr) {
      const ScopedLock guard(lock);
      live.emplace(window, id);
    }
    return set;
  }

  static BOOL WINAPI Kill(HWND window, UINT_PTR id) {
    {
      const ScopedLock guard(lock);
      live.erase({window, id});
    }
    return KillTimer(window, id);
  }

  static inline CCriticalSection lock;
  static inline std::set<std::pair<HWND, UINT_PTR>> live;

  const test::ImportPatch setTimer;
  const test::ImportPatch killTimer;
};

}  // namespace

// The service answers a request, and then has its time to announce that request's task. Within
// it, the next file's request waits; after it, the next request goes at once.
TEST_CASE("the next file's request waits while a left request's task may still come") {
  struct Row {
    DWORD sendTakes;  // From the request to the service's answer.
    DWORD after;      // From that answer to the next file's request.
    bool held;
  };
  const Row rows[] = {
      {0, kTurnTimeMs * 2 / 3, true},
      {0, kTurnTimeMs, true},
      {0, kTurnTimeMs + 1, false},
      // The service has its time from its answer on, however long that took.
      {kTurnTimeMs * 2 / 3, kTurnTimeMs * 2 / 3, true},
      {kTurnTimeMs * 2 / 3, kTurnTimeMs + 1, false},
  };
  for (const Row& row : rows) {
    CAPTURE(row.sendTakes);
    CAPTURE(row.after);
    ScriptedAlerts host;
    const test::ImportPatch clock("GetTickCount", StoppedClock, host.Library());
    host.service.SetOverride([&row](const Message& message) -> std::optional<Answer> {
      if (message.id == MSG_SCAN_REQUEST) moduleNow += row.sendTakes;
      return std::nullopt;
    });
    test::LeaveBeforeItsTask(host, host.Raise(Virus("A")));
    host.WaitForEnd();
    moduleNow += row.after;
    ChooseDelete(host.Raise(Virus("B")));
    CHECK(host.service.Requests().size() == (row.held ? 1 : 2));
    // Only the service's time lets a held request go.
    if (row.held) LetServiceTimePass(host);
    DeleteB(host, 2);
  }
}

// No tick of the test's: the sheet's timer lets the request go, and stops once it has.
TEST_CASE("the sheet's own timer sends a held request in its time, and then stops") {
  ScriptedAlerts host;
  const test::ImportPatch clock("GetTickCount", StoppedClock, host.Library());
  const LiveTimers timers(host.Library());
  test::LeaveBeforeItsTask(host, host.Raise(Virus("A")));
  host.WaitForEnd();
  CHECK(!timers.AnyOf(host.Sheet()));

  const DWORD start = GetTickCount();
  ChooseDelete(host.Raise(Virus("B")));
  REQUIRE(host.service.Requests().size() == 1);
  CHECK(timers.AnyOf(host.Sheet()));
  runningSince = start;
  REQUIRE(test::WaitUntil([&] { return host.service.Requests().size() == 2; }));
  // A timer's tick may come a little early by the system's clock, never a whole step.
  constexpr DWORD kTimerGrainMs = 50;
  CHECK(GetTickCount() - start + kTimerGrainMs >= kTurnTimeMs);
  // Nothing is held or in doubt any more: the sheet does not wake every few seconds for ever.
  CHECK(test::WaitUntil([&] { return !timers.AnyOf(host.Sheet()); }));
  DeleteB(host, 2);
  CHECK(!timers.AnyOf(host.Sheet()));
}

TEST_CASE("a held request that the service refuses shows its failure at once") {
  ScriptedAlerts host;
  const test::ImportPatch clock("GetTickCount", StoppedClock, host.Library());
  HWND alert = HoldDeletionOfB(host);
  host.service.AnswerWith(MSG_SCAN_REQUEST, {QVMA_E_FAILED});
  LetServiceTimePass(host);
  // The alert's timer ticks no more, so this is no time-out.
  HWND box = test::WaitForBox("action failed");
  CHECK(!test::TextOf(box, IDC_MESSAGE_TEXT).Contains("did not finish"));
  CHECK(host.service.Count(MSG_CANCEL_SCAN) == 1);
  test::DismissBox(box);
  REQUIRE(test::WaitUntilDestroyed(alert));
  host.WaitForEnd(2);
}

// The scanner touches the file while the alert's request for it waits: that is no answer.
TEST_CASE("a report in real time that a held request's file is unchanged is no answer") {
  ScriptedAlerts host;
  const test::ImportPatch clock("GetTickCount", StoppedClock, host.Library());
  HWND alert = HoldDeletionOfB(host);
  host.service.Tell(Virus("B", 0, standin::RESULT_NOT_CHANGED));
  LetServiceTimePass(host);
  host.WaitForRequest(2);
  REQUIRE(test::user::SettleMailboxes(host.Sheet()));
  CHECK(test::FindBox() == nullptr);
  CHECK(IsWindowEnabled(alert));
  CHECK(test::FindAlert() == alert);
  DeleteB(host, 2);
}

// The first report under task 0 that says what was done to a left file is its late answer; it
// goes nowhere once, and only once.
TEST_CASE("a left file's second report after its late answer raises an alert") {
  ScriptedAlerts host;
  test::LeaveBeforeItsTask(host, host.Raise(Virus("A")));
  host.WaitForEnd();
  host.service.Tell(Virus("A", 0, standin::RESULT_DELETED));
  // Had that raised an alert, it would show before C's.
  test::LeaveAlert(host.Raise(Virus("C")));
  host.WaitForEnd(2);

  host.service.Tell(Virus("A", 0, standin::RESULT_NOT_CHANGED));
  test::LeaveAlert(test::WaitForAlert("A"));
  host.WaitForEnd(3);
}

// One.dll is left once its task has come; that task is its own, so another task that names it is
// not.
TEST_CASE("a left spyware file named under the task of another file of its spyware") {
  const Spyware one = test::PartOfBar("one.dll");
  const Spyware two = test::PartOfBar("two.dll");
  ScriptedAlerts host;
  LeaveWhileWaiting(host, host.Raise(one));
  host.WaitForEnd();
  host.service.Tell(two);
  HWND alert = test::WaitForAlertOf(host, two, kTask + 1);
  host.service.Tell(test::Answered(one, kTask + 1, spyware_result::kRemoved));
  host.service.Tell(test::Answered(two, kTask + 1, spyware_result::kRemoved));
  test::DismissBox(test::WaitForBox("has been deleted"));
  REQUIRE(test::WaitUntilDestroyed(alert));
  // What that task said of one.dll is news of it.
  alert = test::WaitForAlertShowing(one);
  PostMessageA(alert, WM_CLOSE, 0, 0);
  REQUIRE(test::WaitUntilDestroyed(alert));
  host.WaitForEnd(2);
}

// The service's time ends while the module is going, as its farewell is on its way.
TEST_CASE("a request that is held at shut-down never reaches the service") {
  ScriptedAlerts host;
  std::optional<test::ImportPatch> clock;
  clock.emplace("GetTickCount", StoppedClock, host.Library());
  HoldDeletionOfB(host);
  clock.reset();
  const HWND sheet = host.Sheet();
  host.service.SetOverride([sheet](const Message& message) -> std::optional<Answer> {
    if (message.id == MSG_UI_BYE) PostMessageA(sheet, WM_TIMER, 1, 0);
    return std::nullopt;
  });
  host.Unload();
  CHECK(host.service.Requests().size() == 1);
  CHECK(GetModuleHandleA("qvavmod.dll") == nullptr);
}

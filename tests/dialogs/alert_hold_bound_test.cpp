// What is held while an earlier request may still have its task announced waits for the service's
// time from when it was held, however often news in doubt comes meanwhile.

#include <atomic>

#include "tests/dialogs/alert_fixture.h"
#include "tests/support/import_patch.h"
#include "tests/support/user.h"
#include "tests/support/wizard.h"

namespace {

using namespace standin;

constexpr uint32_t kLaterAction = 51;
constexpr DWORD kTurnMs = test::kServiceTimeMs;
constexpr UINT_PTR kDoubtTimer = 1;

// The module's clock and the sheet's doubt timer are the test's: time passes only when the test
// says so, and the timer ticks once the clock reaches the time that it was last set for.
std::atomic<DWORD> now = 1'000'000;
std::atomic<HWND> sheet = nullptr;
std::atomic<bool> armed = false;
std::atomic<DWORD> due = 0;
std::atomic<int> timesSet = 0;

DWORD WINAPI Clock() { return now; }

bool IsDoubtTimer(HWND window, UINT_PTR id) {
  return window != nullptr && window == sheet.load() && id == kDoubtTimer;
}

UINT_PTR WINAPI SetTimerOfTest(HWND window, UINT_PTR id, UINT ms, TIMERPROC procedure) {
  if (!IsDoubtTimer(window, id)) return SetTimer(window, id, ms, procedure);
  due = now + ms;
  armed = true;
  ++timesSet;
  return id;
}

BOOL WINAPI KillTimerOfTest(HWND window, UINT_PTR id) {
  if (!IsDoubtTimer(window, id)) return KillTimer(window, id);
  armed = false;
  return TRUE;
}

void Settle(const test::ModuleHost& host) { REQUIRE(test::user::SettleMailboxes(host.Sheet())); }

// Moves the clock on by `ms`, with the ticks of the doubt timer that fall within that time.
void Pass(const test::ModuleHost& host, DWORD ms) {
  const DWORD until = now + ms;
  while (armed && until - due < 0x8000'0000) {
    now = due.load();
    armed = false;
    SendMessageA(host.Sheet(), WM_TIMER, kDoubtTimer, 0);
    Settle(host);
  }
  now = until;
}

// The module's clock and the sheet's doubt timer become the test's.
class TestsTime {
 public:
  explicit TestsTime(test::ModuleHost& host)
      : clock("GetTickCount", Clock, host.Library()),
        setTimer("SetTimer", SetTimerOfTest, host.Library()),
        killTimer("KillTimer", KillTimerOfTest, host.Library()) {
    sheet = host.Sheet();
    armed = false;
  }

 private:
  const test::ImportPatch clock;
  const test::ImportPatch setTimer;
  const test::ImportPatch killTimer;
};

// The wizard gives up its request for a.exe before its task comes; returns when it went out.
DWORD GiveUpFirstRequest(const test::ModuleHost& host, const test::Wizard& wizard) {
  wizard.StartItemByItem();
  wizard.Next();
  host.WaitForRequest();
  const DWORD sent = now;
  test::Click(wizard.page, IDCANCEL);
  wizard.StopAgainWhileWaiting();
  return sent;
}

// The alert's deletion of r.exe, held behind that request.
HWND HoldDeletionOfR(test::ModuleHost& host) {
  host.service.Tell(AsRealTime(Infection{.path = "C:\\r.exe", .name = "R"}));
  HWND alert = test::WaitForAlert("R");
  const int setBefore = timesSet;
  test::ChooseAction(alert, IDC_ALERT_ACTION_2);
  // It is held once the timer is set for it.
  REQUIRE(test::WaitUntil([&] { return timesSet > setBefore; }));
  test::DeliverTicks(alert, 0);
  return alert;
}

}  // namespace

// The wizard's request for a.exe is given up before its task comes, so the task of its next one,
// for b.exe, may still be a.exe's. The wizard's news of that task keeps coming in doubt, every
// two thirds of the service's time, while the alert's request waits behind a.exe's: held after a
// first status of that task, or before it.
TEST_CASE("a held request and held news go in the service's time, however much news follows") {
  for (const bool statusFirst : {true, false}) {
    CAPTURE(statusFirst);
    test::ModuleHost host;
    const test::Wizard wizard =
        test::PlayFullCheck(host, {{.path = "C:\\a.exe"}, {.path = "C:\\b.exe"}});
    const TestsTime time(host);
    const DWORD givenUp = GiveUpFirstRequest(host, wizard);
    wizard.Back();
    wizard.Choose("a.exe", IDC_SCAN_NONE);
    wizard.Next();
    CHECK(host.WaitForRequest(2).ItemPaths() == test::Texts{"C:\\b.exe"});
    host.AnnounceAction(kLaterAction);

    // Once it has run, b.exe's row shows the failure.
    DWORD statusHeld = 0;
    const auto holdStatus = [&] {
      host.service.Tell(ActionStatus{kLaterAction, ERROR_ACCESS_DENIED});
      Settle(host);
      statusHeld = now;
    };
    DWORD requestHeld = 0;
    const auto holdRequest = [&] {
      HoldDeletionOfR(host);
      requestHeld = now;
      CHECK(host.service.Requests().size() == 2);
    };
    if (statusFirst) {
      holdStatus();
      Pass(host, kTurnMs * 2 / 3);
      holdRequest();
    } else {
      holdRequest();
      Pass(host, kTurnMs / 3);
      holdStatus();
    }

    const test::Texts failed{"a.exe: None", "b.exe: Failed..."};
    DWORD statusRan = 0;
    DWORD requestSent = 0;
    for (int news = 0; news < 6; ++news) {
      host.service.Tell(ActionStatus{kLaterAction, 0});
      Settle(host);
      for (DWORD step = 0; step < 2; ++step) {
        Pass(host, kTurnMs / 3);
        if (statusRan == 0 && wizard.Rows() == failed) statusRan = now;
        if (requestSent == 0 && host.service.Requests().size() > 2) requestSent = now;
      }
    }
    REQUIRE(statusRan != 0);
    REQUIRE(requestSent != 0);
    CHECK(statusRan - statusHeld <= kTurnMs);
    CHECK(requestSent - requestHeld <= kTurnMs);
    CHECK(host.WaitForRequest(3).ItemPaths() == test::Texts{"C:\\r.exe"});
    // Neither went while a.exe's task could still be announced, nor the status before its time.
    CHECK(requestSent - givenUp >= kTurnMs);
    CHECK(statusRan - statusHeld >= kTurnMs);
  }
}

// The wizard's request for b.exe goes out while the alert's for r.exe is held, so the service has
// b.exe's first, and announces its task first.
TEST_CASE("a request that goes out while the alert's is held has the first task") {
  test::ModuleHost host;
  const test::Wizard wizard =
      test::PlayFullCheck(host, {{.path = "C:\\a.exe"}, {.path = "C:\\b.exe"}});
  const TestsTime time(host);
  GiveUpFirstRequest(host, wizard);
  HWND alert = HoldDeletionOfR(host);
  REQUIRE(host.service.Requests().size() == 1);

  wizard.Back();
  wizard.Choose("a.exe", IDC_SCAN_NONE);
  wizard.Next();
  REQUIRE(host.WaitForRequest(2).ItemPaths() == test::Texts{"C:\\b.exe"});
  Pass(host, kTurnMs);
  REQUIRE(host.WaitForRequest(3).ItemPaths() == test::Texts{"C:\\r.exe"});

  host.AnnounceAction(kLaterAction);
  host.service.Tell(ActionStatus{kLaterAction, ERROR_ACCESS_DENIED});
  host.EndAction(kLaterAction);
  CHECK(test::WaitUntil([&] {
    return wizard.Rows() == test::Texts{"a.exe: None", "b.exe: Failed..."};
  }));
  Settle(host);
  CHECK(test::FindBox() == nullptr);

  host.AnnounceAction(kLaterAction + 1);
  host.service.Tell(standin::Infection{.task = kLaterAction + 1,
                                       .path = "C:\\r.exe",
                                       .name = "R",
                                       .result = standin::RESULT_DELETED});
  test::DismissBox(test::WaitForBox("has been deleted"));
  host.EndAction(kLaterAction + 1);
  REQUIRE(test::WaitUntilDestroyed(alert));
  CHECK(wizard.Rows() == test::Texts{"a.exe: None", "b.exe: Failed..."});
}

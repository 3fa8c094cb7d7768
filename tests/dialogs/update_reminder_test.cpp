/*
 * Drives the update reminder through its real timers, messages and windows. Import patches lead
 * the library's SetTimer, KillTimer and ReleaseSemaphore calls to the recorders below, which pass
 * them on and keep the timers' data and a count of ended checks in shared atomics. A test opens or
 * starts the plug-in, posts a recorded timer's message with Tick instead of waiting for an hour or
 * ten minutes, and then waits for the reminder window or for the count. The policy has to be set
 * before Open or Start where the first check is to see it.
 */
#include <atomic>
#include <ctime>

#include <doctest/doctest.h>

#include "qvavmod/dialogs/download_tool.h"
#include "qvavmod/dialogs/updates_page.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/resources/texts.h"
#include "tests/support/controls.h"
#include "tests/support/english_texts.h"
#include "tests/support/import_patch.h"
#include "tests/support/input.h"
#include "tests/support/linked_plugin.h"
#include "tests/support/updates_sheet.h"
#include "tests/support/wait.h"
#include "tests/support/window_finder.h"

namespace {

using namespace standin::policy;

constexpr UINT kHourMs = 3'600'000;
constexpr UINT kTenMinutesMs = 600'000;
constexpr int kDay = 86'400;

// An id of 0 means that the timer is not running. The members are atomic because the library's
// thread writes them while the test polls them.
struct Timer {
  std::atomic<UINT_PTR> id = 0;
  std::atomic<TIMERPROC> procedure = nullptr;
  std::atomic<DWORD> thread = 0;
};

Timer hourly;
Timer afterInstall;
std::atomic<int> checksEnded = 0;

// Stores the id last: Tick and the tests take an id other than 0 as the sign that procedure and
// thread are filled in. Timers with other periods pass unrecorded.
UINT_PTR WINAPI NoteSetTimer(HWND window, UINT_PTR id, UINT period, TIMERPROC procedure) {
  const UINT_PTR result = SetTimer(window, id, period, procedure);
  if (period == kHourMs || period == kTenMinutesMs) {
    Timer& timer = period == kHourMs ? hourly : afterInstall;
    timer.procedure = procedure;
    timer.thread = GetCurrentThreadId();
    timer.id = result;
  }
  return result;
}

// A timer without a window is known by its id alone, while a window's timers have ids of their own
// that may coincide, so a call with a window must not clear a record.
BOOL WINAPI NoteKillTimer(HWND window, UINT_PTR id) {
  for (Timer* timer : {&hourly, &afterInstall}) {
    if (window == nullptr && timer->id == id) timer->id = 0;
  }
  return KillTimer(window, id);
}

// Counts after the release, so a test that sees the new count knows that the semaphore has already
// been given back.
BOOL WINAPI NoteCheckEnd(HANDLE semaphore, LONG count, LONG* previous) {
  const BOOL released = ReleaseSemaphore(semaphore, count, previous);
  ++checksEnded;
  return released;
}

// The databases are 45 days old, and the last reminder 3.
struct Reminding : test::UpdatesSheet {
  Reminding() {
    test::UseEnglishTexts();
    policy.SetDatabaseAge(45);
    checksEnded = 0;
  }

  static void Tick(const Timer& timer) {
    REQUIRE(timer.id != 0);
    // DispatchMessage calls the procedure that a WM_TIMER carries in its LPARAM, so the callback
    // runs in the thread that set the timer, as it does when the time is up.
    PostThreadMessageA(timer.thread, WM_TIMER, timer.id,
                       reinterpret_cast<LPARAM>(timer.procedure.load()));
  }

  // A check that shows the reminder does not end by itself.
  [[nodiscard]] static bool HasEnded(int nthCheck) {
    // The count runs from the start of the test case, not from the last Tick, so a second check is
    // awaited with 2.
    return test::WaitUntil([&] { return checksEnded >= nthCheck; });
  }

  static HWND WaitForReminder() { return test::WaitForWindowHolding(IDC_REMINDER_YES); }

  test::ImportPatch setTimer{"SetTimer", NoteSetTimer, Library()};
  test::ImportPatch killTimer{"KillTimer", NoteKillTimer, Library()};
  test::ImportPatch checkEnd{"ReleaseSemaphore", NoteCheckEnd, Library()};
};

}  // namespace

TEST_CASE_FIXTURE(Reminding, "No puts the reminder off for a day, and Yes updates") {
  Open();
  HWND reminder = WaitForReminder();
  CHECK(test::TextOf(reminder, IDC_REMINDER_AGE) == FormatText(Text::ReminderAgeFormat, 45));
  CHECK(test::TextOf(reminder, IDC_REMINDER_REMARK) == LoadText(Text::DatabasesVeryOld));
  test::Click(reminder, IDHELP);
  CHECK(WaitForLaunch(standin::kHelpViewer) == "user IDHELP_DIA_UPDREM");

  // No second reminder comes while one is open, nor after it.
  Tick(hourly);
  Settle();
  test::PostClick(reminder, IDC_REMINDER_NO);
  REQUIRE(HasEnded(1));
  Settle();
  // A missing value becomes 0, which makes the difference far more than a day and fails the check.
  CHECK(time(nullptr) - policy.GetInt(kLastReminder).value_or(0) < kDay);
  Tick(hourly);
  REQUIRE(HasEnded(2));
  CHECK(service.Count(standin::MSG_PING) == 0);

  // Seven days exceed the interval of 5 but stay below the 8 from which the databases count as
  // old, so the reminder comes without a remark.
  policy.SetDatabaseAge(7);
  policy.Set(kReminderInterval, 5);
  policy.Set(kLastReminder, static_cast<int>(time(nullptr)) - kDay);
  Settle();
  Tick(hourly);
  reminder = WaitForReminder();
  CHECK(test::TextOf(reminder, IDC_REMINDER_REMARK) == "");
  test::PostClick(reminder, IDC_REMINDER_YES);
  CHECK(DismissBox() == LoadText(Text::UpdateInstalled));
}

TEST_CASE_FIXTURE(Reminding, "a Yes after updates were forbidden starts nothing") {
  Open();
  const HWND reminder = WaitForReminder();
  // The permission goes while the window is open, so the answer has to be judged by the policy of
  // that moment, not by the one that let the reminder appear.
  policy.Set(kUpdatesAllowed, 0);
  Settle();
  test::PostClick(reminder, IDC_REMINDER_YES);
  REQUIRE(HasEnded(1));
  Stop();
  CHECK(service.Count(standin::MSG_PING) == 0);
}

TEST_CASE_FIXTURE(Reminding, "Escape answers the reminder, and shut-down does not") {
  policy.Remove(kLastReminder);
  Start();
  HWND reminder = WaitForReminder();
  // Without a last reminder no age is told, although the databases are 45 days old.
  CHECK(test::TextOf(reminder, IDC_REMINDER_AGE) == "");
  Stop();
  CHECK_FALSE(IsWindow(reminder));
  CHECK(policy.Writes().empty());

  Start();
  reminder = WaitForReminder();
  REQUIRE(test::Activate(reminder));
  test::PressKey(VK_F1);
  WaitForLaunch(standin::kHelpViewer);
  REQUIRE(test::Activate(reminder));
  test::PressKey(VK_ESCAPE);
  CHECK(test::WaitUntil([&] { return !policy.Writes().empty(); }));
  Stop();
  CHECK(service.Count(standin::MSG_PING) == 0);
}

TEST_CASE_FIXTURE(Reminding, "the reminder's timer runs only while it is on and allowed") {
  policy.Set(kReminderOn, 0);
  Open();
  CHECK(hourly.id == 0);

  // Switching it on starts its clock, so the first check has nothing to say.
  test::Click(sheet, IDC_UPDATES_REMIND);
  test::Click(sheet, kApply);
  CHECK(hourly.id != 0);
  CHECK(HasEnded(1));

  for (const char* oid : {kUpdatesAllowed, kReminderOn}) {
    Settle();
    policy.Set(oid, 0);
    CHECK(test::WaitUntil([] { return hourly.id == 0; }));
    policy.Set(oid, 1);
    CHECK(test::WaitUntil([] { return hourly.id != 0; }));
  }
  Stop();
  CHECK(hourly.id == 0);
  // The two rounds of off and on set the timer anew, but no further check has ended.
  CHECK(checksEnded == 1);
}

TEST_CASE_FIXTURE(Reminding, "a running download tool holds the reminder back") {
  {
    // The named mutex exists as long as a handle to it is open. It is made before Start so that
    // the first check finds it, and the end of the block lets the next tick remind.
    const KernelHandle tool(CreateMutexA(nullptr, FALSE, R"(Global\UpdFetch_app)"));
    Start();
    REQUIRE(HasEnded(1));
  }
  Tick(hourly);
  WaitForReminder();
  CHECK_FALSE(IsUpdFetchRunning());
}

TEST_CASE_FIXTURE(Reminding, "the reminder belongs to the window that owns the sheet") {
  {
    // Uses up the first check without a window, so that the sheet can be given its owner before
    // the reminder is shown.
    const KernelHandle tool(CreateMutexA(nullptr, FALSE, R"(Global\UpdFetch_app)"));
    Start();
    REQUIRE(HasEnded(1));
  }
  const UniqueHandle<HWND, DestroyWindow> console(CreateWindowExA(
      0, WC_STATICA, "Console", WS_OVERLAPPED, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr));
  REQUIRE(console);
  SetWindowLongPtrA(Sheet(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(console.Get()));
  Tick(hourly);
  const HWND reminder = WaitForReminder();
  CHECK(GetWindow(reminder, GW_OWNER) == console.Get());
  // Answered before the console window goes out of scope, since destroying an owner destroys the
  // windows it owns.
  test::PostClick(reminder, IDC_REMINDER_NO);
  REQUIRE(HasEnded(2));
}

TEST_CASE_FIXTURE(Reminding, "a pending post-install run delays the reminder, and may skip it") {
  installation.Set(standin::kGuiKey, "RunPostInstall", 1);
  const KernelHandle running(CreateEventA(
      nullptr, FALSE, FALSE, R"(Local\QVSW-RUN-7F3B9A52-4C1E-4A07-93D5-6E2F8B0C4D19)"));
  Open();
  Tick(afterInstall);
  // The page works while the check waits.
  REQUIRE(test::WaitUntil([] { return afterInstall.id == 0; }));
  CHECK(checksEnded == 0);
  SetEvent(running.Get());
  // The check ends although nobody has answered a reminder, so this run was skipped. The databases
  // are as old as before, and the hourly tick below does remind.
  REQUIRE(HasEnded(1));

  Tick(hourly);
  WaitForReminder();
}

TEST_CASE_FIXTURE(test::LinkedPlugin, "a reminder is due by age, and in mode 2 by rights too") {
  policy.Set(kReminderOn, 0);
  policy.Set(kConsoleRights, 0);
  Start();
  CHECK_FALSE(CQAVUpdatesPage::IsReminderDue());
  policy.SetDatabaseAge(9);
  CHECK(CQAVUpdatesPage::IsReminderDue());
  policy.Set(kProductMode, 2);
  CHECK_FALSE(CQAVUpdatesPage::IsReminderDue());
  policy.Set(kConsoleRights, 2);
  // The rights are read together with the update permission, so a notice for the latter brings in
  // the new value.
  policy.Notify({kUpdatesAllowed});
  CHECK(test::WaitUntil(CQAVUpdatesPage::IsReminderDue));
  policy.Set(kUpdatesAllowed, 0);
  CHECK_FALSE(CQAVUpdatesPage::IsReminderDue());
}

// The restart prompt, and the end of all these windows at shut-down.

#include "qvavmod/dialogs/restart_prompt.h"

#include <atomic>

#include "tests/dialogs/alert_fixture.h"
#include "tests/support/leaks.h"

namespace {

using test::ScriptedAlerts;

// The choice is sent and so is made before OK is handled. OK is posted, so the test need not wait
// for what the prompt does with it.
void Answer(HWND prompt, int radioId) {
  CheckRadioButton(prompt, IDC_RESTART_NOW, IDC_RESTART_LATER, radioId);
  PostMessageA(prompt, WM_COMMAND, IDOK, 0);
}

// True if the nth answer in the service's log asks for a restart now, which is the single word 1.
// An answer without data puts it off, and anything else fails the check. The log keeps earlier
// answers, so a second prompt needs nth = 2.
bool WaitForRestartNow(const test::ModuleHost& host, size_t nth = 1) {
  const standin::Bytes answer =
      test::WaitForMessage(host.service, standin::MSG_RESTART_PROMPT_ANSWER, nth).data;
  CHECK((answer.empty() || answer == standin::Words({1})));
  return !answer.empty();
}

// Deletes a sample that needs a restart, and returns the alert, which is still open then.
HWND DeleteResident(test::ModuleHost& host) {
  host.service.ReportRealTime(
      host.AddSample("a.exe", {.name = "A", .trouble = standin::Trouble::NeedsRestart}));
  HWND alert = test::WaitForAlert("A");
  test::ChooseAction(alert, IDC_ALERT_ACTION_2);
  return alert;
}

// Closes the sheet on the UI thread just before that thread takes up the next work that has been
// handed to it, and tells when it has done with that work.
class SheetCloser {
 public:
  explicit SheetCloser(HWND sheet)
      : uiThread(GetWindowThreadProcessId(sheet, nullptr)),
        hook(SetWindowsHookExA(WH_GETMESSAGE, OnMessage, nullptr, uiThread)) {
    REQUIRE(hook);
    // Set only when the hook is in place. Until then the hook procedure finds no target and lets
    // each message pass.
    target = sheet;
  }

  // An empty target shows that the work has been fetched. The mark is posted after that, and the
  // thread fetches it only when it is back from the work. False means that no work came or that
  // the thread did not return to its queue in time.
  [[nodiscard]] bool WaitUntilWorkDone() const {
    if (!test::WaitUntil([] { return target == nullptr; })) return false;
    PostThreadMessageA(uiThread, WM_NULL, kMark, 0);
    return test::WaitUntil([] { return marked.load(); });
  }

 private:
  static constexpr WPARAM kMark = 0x5EED;
  static constexpr UINT kHandOver = WM_APP;

  static LRESULT CALLBACK OnMessage(int /*code*/, WPARAM removal, LPARAM data) {
    const MSG& message = *reinterpret_cast<const MSG*>(data);
    // A message that is merely peeked at comes by again when it is removed, and must not count
    // twice.
    if (removal != PM_REMOVE) return 0;
    if (message.message == kHandOver && target != nullptr) {
      // The target is cleared before the close is sent, so work fetched during the closing does
      // not close again. The hook runs on the sheet's own thread, so the sheet is gone before the
      // fetched message is dispatched.
      SendMessageA(target.exchange(nullptr), WM_CLOSE, 0, 0);
    } else if (message.message == WM_NULL && message.hwnd == nullptr && message.wParam == kMark) {
      marked = true;
    }
    return 0;
  }

  // Static, because a hook procedure is given no object. There can be one closer at a time, and as
  // `marked` is not cleared again, one use in a process.
  static inline std::atomic<HWND> target = nullptr;
  static inline std::atomic<bool> marked = false;
  // Must stay ahead of the hook, whose initialiser uses it.
  DWORD uiThread;
  UniqueHandle<HHOOK, UnhookWindowsHookEx> hook;
};

}  // namespace

TEST_CASE("a restart request that finds the sheet gone by its turn prompts nobody") {
  test::ModuleHost host;
  host.Start();
  // Only once a page has been, since before that nobody is asked.
  host.SelectMenuItem(standin::kMenuSpyware);
  HWND page = test::WaitForWindowHolding(IDC_SCAN_STATUS);
  REQUIRE(test::WaitUntil([&] { return test::TextOf(page, IDCANCEL) == "Close"; }));
  test::Click(page, IDCANCEL);
  REQUIRE(test::WaitUntilDestroyed(page));

  // The hook has to be in before the request, or the work could be done with the sheet still open.
  const SheetCloser closer(host.Sheet());
  CHECK(host.service.AskForRestart());
  REQUIRE(closer.WaitUntilWorkDone());
  CHECK(host.Sheet() == nullptr);
  host.Unload();
  // A prompt that had started would have answered at shut-down, before the bye.
  CHECK(host.service.Count(standin::MSG_UI_BYE) == 1);
  CHECK(host.service.Count(standin::MSG_RESTART_PROMPT_ANSWER) == 0);
}

TEST_CASE("the prompt answers the service, and the alert goes with it or can be closed") {
  test::ModuleHost host;
  host.Start();
  HWND alert = DeleteResident(host);
  HWND prompt = test::WaitForRestartPrompt();
  CHECK(
      test::WaitUntil([&] { return (GetWindowLongA(prompt, GWL_EXSTYLE) & WS_EX_TOPMOST) == 0; }));
  CHECK(test::FindBox() == nullptr);
  Answer(prompt, IDC_RESTART_LATER);
  CHECK(!WaitForRestartNow(host));
  CHECK(test::WaitUntilDestroyed(alert));

  alert = DeleteResident(host);
  // OK without touching the radio buttons: the prompt comes up with the restart chosen.
  PostMessageA(test::WaitForRestartPrompt(), WM_COMMAND, IDOK, 0);
  CHECK(WaitForRestartNow(host, 2));
  // Unlike after a restart put off, the alert stays open here until it is closed.
  CHECK(IsWindow(alert));
  PostMessageA(alert, WM_CLOSE, 0, 0);
  CHECK(test::WaitUntilDestroyed(alert));
}

TEST_CASE("a restart that is put off ends only the run that needs it") {
  ScriptedAlerts host;
  HWND alert = host.Raise(standin::Spyware{});
  host.service.Tell(ScriptedAlerts::Virus("B"));
  host.Delete(alert);
  // The action reports that it needs a restart, but the service does not ask for one, and that
  // request alone would bring the prompt.
  host.service.Tell(standin::ActionStatus{ScriptedAlerts::kTask, standin::kCodeRestartNeeded});
  host.EndTask();
  // No prompt follows. Closing before the answer has come brings a box, which then shows it.
  PostMessageA(alert, WM_CLOSE, 0, 0);
  // The wait does the dismissing itself. It leaves the box alone while that still shows its first
  // button, and ends when the alert is gone.
  REQUIRE(test::WaitUntil([&] {
    HWND box = test::FindBox();
    if (box != nullptr && !test::IsShown(box, IDC_MESSAGE_FIRST_BUTTON)) test::DismissBox(box);
    return !IsWindow(alert);
  }));

  alert = test::WaitForAlert("B");
  // The second deletion is a new run with the next task number, and its result below must carry
  // the same number.
  host.Delete(alert, ScriptedAlerts::kTask + 1);
  host.service.AskForRestart();
  Answer(test::WaitForRestartPrompt(), IDC_RESTART_LATER);
  CHECK(!WaitForRestartNow(host));
  host.service.Tell(ScriptedAlerts::Virus("B", ScriptedAlerts::kTask + 1, standin::RESULT_DELETED));
  test::WaitForBox("has been deleted");
  // Putting off the restart has not ended this run: its result still came, and its alert is still
  // open.
  CHECK(IsWindow(alert));
}

TEST_CASE("a restart request prompts after the current page was closed, and not before any") {
  test::ModuleHost host;
  host.Start();
  // The request is accepted even though no page has been open yet and nobody will be asked.
  CHECK(host.service.AskForRestart());
  // Keeps the scan from ending before the page has been found. The Close caption further down then
  // tells that it is over.
  host.service.HoldScans();
  host.SelectMenuItem(standin::kMenuSpyware);
  HWND page = test::WaitForWindowHolding(IDC_SCAN_STATUS);
  host.service.ResumeScans();
  REQUIRE(test::WaitUntil([&] { return test::TextOf(page, IDCANCEL) == "Close"; }));
  test::Click(page, IDCANCEL);
  REQUIRE(test::WaitUntilDestroyed(page));
  // The early request was dropped, not kept until a page had come and gone.
  CHECK(test::FindWindowHolding(IDC_RESTART_LATER) == nullptr);

  host.service.AskForRestart();
  Answer(test::WaitForRestartPrompt(), IDC_RESTART_NOW);
  CHECK(WaitForRestartNow(host));
}

TEST_CASE("shut-down ends the alert in each state, and answers no question with yes") {
  using State = std::function<void(ScriptedAlerts&, HWND)>;
  // Each entry takes a fresh alert into one state: untouched, asking, waiting, overdue, failed,
  // and with restart requests pending. The waits inside make sure that the state is reached before
  // the module is unloaded.
  const State states[] = {
      [](ScriptedAlerts&, HWND) {},
      [](ScriptedAlerts&, HWND alert) {
        test::ChooseAction(alert, IDC_ALERT_ACTION_4);
        test::WaitForBox("leave it");
      },
      [](ScriptedAlerts& host, HWND alert) {
        host.Delete(alert);
        test::DeliverTicks(alert, 4);
        test::WaitForBox("Please wait");
      },
      [](ScriptedAlerts& host, HWND alert) {
        host.Delete(alert);
        // Four ticks bring the waiting box, and 31 bring the one that gives up on the action.
        test::DeliverTicks(alert, 31);
        test::WaitForBox("did not finish");
      },
      [](ScriptedAlerts& host, HWND alert) {
        host.Delete(alert);
        // The task ends without having reported any success, which counts as a failure.
        host.EndTask();
        test::WaitForBox("action failed");
      },
      [](ScriptedAlerts& host, HWND alert) {
        host.Delete(alert);
        host.service.AskForRestart();
        host.service.AskForRestart();
        REQUIRE(test::WaitUntil([] { return test::VisibleWindows().size() >= 3; }));
      },
  };
  ScriptedAlerts host;
  for (const State& enter : states) {
    CAPTURE(&enter - states);
    HWND alert = host.Raise(ScriptedAlerts::Virus("A"));
    // A second virus waits behind the first, so shut-down has to deal with a queue as well.
    host.service.Tell(ScriptedAlerts::Virus("B"));
    enter(host, alert);
    host.Unload();
    CHECK(test::VisibleWindows().empty());
    // A module whose threads have not ended pins itself.
    CHECK(GetModuleHandleA("qvavmod.dll") == nullptr);
    host.Start();
  }
  // Only the last state asked for restarts, and it did so twice. Both answers must be there, and
  // neither may be a yes.
  CHECK(!WaitForRestartNow(host, 1));
  CHECK(!WaitForRestartNow(host, 2));
}

TEST_CASE("a service that does not answer keeps no alert's thread beyond shut-down") {
  ScriptedAlerts host;
  host.Raise(ScriptedAlerts::Virus("A"));
  // The alert's thread tells the service that it has closed, and now gets no reply. Unloading must
  // not wait for one for ever.
  host.service.Hold(standin::MSG_SCAN_RESULTS_CLOSED);
  host.Unload();
  CHECK(host.service.Count(standin::MSG_SCAN_RESULTS_CLOSED) == 1);
  CHECK(GetModuleHandleA("qvavmod.dll") == nullptr);
}

TEST_CASE("alerts, their boxes and the prompt leave nothing behind") {
  ScriptedAlerts host;
  host.Stop();
  // Logs that grew with each round would look like a leak.
  for (standin::BusPeer* peer : host.Peers()) peer->KeepLog(false);
  // With the scan request refused, the chosen action fails at once, and its box comes without a
  // task to play.
  host.service.AnswerWith(standin::MSG_SCAN_REQUEST, {QVMA_E_FAILED});
  const auto round = [&] {
    host.Start();
    HWND alert = host.Raise(standin::Spyware{});
    host.service.Tell(ScriptedAlerts::Virus("B"));
    test::LeaveAlert(alert);
    test::ChooseAction(test::WaitForAlert("B"), IDC_ALERT_ACTION_2);
    test::DismissBox(test::WaitForBox("action failed"));
    host.service.AskForRestart();
    test::WaitForRestartPrompt();
    host.Stop();
  };
  test::FillDeviceContextCache();
  // Now and then the process gains two handles or a brush once and for all. A leak would add one
  // each round.
  constexpr int kRounds = 5;
  test::Resources leaks = test::LeaksOf(round, kRounds);
  // Whole-number division drops what came only once: two handles gained over five rounds give 2 /
  // 5 = 0, while one lost in each round gives 5 / 5 = 1 and fails.
  leaks.kernelHandles /= kRounds;
  leaks.gdiObjects /= kRounds;
  CHECK(leaks == test::kNoLeaks);
}

TEST_CASE("impersonation needs a token of the named process") {
  HANDLE token = nullptr;
  // Impersonating with a process's own token takes both of these rights.
  REQUIRE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, &token));
  const KernelHandle owner(token);
  CHECK(!CQAVRestartDialog::ImpersonateProcessUser(0xFFFFFFF0, token));
  CHECK(!CQAVRestartDialog::ImpersonateProcessUser(GetCurrentProcessId(), nullptr));
  CHECK(CQAVRestartDialog::ImpersonateProcessUser(GetCurrentProcessId(), token));
  // The last call has left this thread impersonating, which would otherwise carry over to the
  // tests that follow.
  RevertToSelf();
}

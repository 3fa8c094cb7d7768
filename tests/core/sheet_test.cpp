#include <doctest/doctest.h>

#include <algorithm>
#include <atomic>

#include "framework/window.h"
#include "framework/worker_thread.h"
#include "qvavmod/core/product_title.h"
#include "tests/support/controls.h"
#include "tests/support/module_host.h"
#include "tests/support/wait.h"
#include "tests/support/window_finder.h"

using namespace standin;

namespace {

constexpr int kApplyButton = 12321;
constexpr UINT kEndAllDialogs = WM_USER + 1001;

// Waits for the module to have asked for this value, whether or not it has been answered.
bool WaitUntilRead(test::ModuleHost& host, const char* oid) {
  return test::WaitUntil([&] { return std::ranges::count(host.policy.Reads(), oid) != 0; });
}

// The last parameter of the dialog call arrives here with WM_INITDIALOG and is the address at
// which the window handle is stored. At other messages it means something else, so it must not be
// used.
INT_PTR CALLBACK TellWindow(HWND dialog, UINT message, WPARAM /*wParam*/, LPARAM place) {
  if (message == WM_INITDIALOG) *reinterpret_cast<std::atomic<HWND>*>(place) = dialog;
  return FALSE;
}

// An empty modal dialog on a thread of its own.
struct ModalDialog {
  explicit ModalDialog(HWND owner) {
    REQUIRE(thread.Start([this, owner] {
      // A dialog template has to be aligned to a DWORD. The three zero words after it mean no
      // menu, the standard dialog class and an empty title.
      const struct alignas(DWORD) {
        DLGTEMPLATE dialog{WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, 50, 50};
        WORD menuClassAndTitle[3]{};
      } layout;
      result = DialogBoxIndirectParamA(nullptr, &layout.dialog, owner, TellWindow,
                                       reinterpret_cast<LPARAM>(&window));
    }));
    // Until the dialog thread has stored the handle this tests a null window, which is not
    // visible. After the wait, the handle can serve as the owner of another dialog.
    REQUIRE(test::WaitUntil([this] { return IsWindowVisible(window); }));
  }

  std::atomic<HWND> window = nullptr;
  std::atomic<INT_PTR> result = 0;
  WorkerThread thread;
};

}  // namespace

TEST_CASE("the sheet stays hidden until it is asked for, and its command buttons for good") {
  test::ModuleHost host;
  host.Start();
  HWND sheet = host.Sheet();
  REQUIRE(sheet != nullptr);
  CHECK(test::VisibleWindows().empty());

  CHECK(host.Exports().showPropertyDialog() == 1);
  CHECK(test::WaitUntil([&] { return IsWindowVisible(sheet) && GetForegroundWindow() == sheet; }));
  CHECK((GetWindowLongA(sheet, GWL_EXSTYLE) & WS_EX_TOPMOST) == 0);
  CHECK(test::TextOf(sheet) == "Quorvane Anti-Virus");
  for (const int button : {IDOK, IDCANCEL, kApplyButton, IDHELP}) {
    CHECK(test::IsShown(sheet, button));
  }

  // The buttons start at the full width of the sheet and so lie beyond its right edge, where
  // nobody sees them. With a width of 400, button 13 would reach from 400 to 480 and from 85 to
  // 109.
  const int left = test::ScreenRectOf(sheet).Width();
  const std::pair<int, int> tops[] = {{13, 85}, {11, 25},  {20, 115}, {21, 135},
                                      {22, 55}, {12, 155}, {23, 175}};
  for (const auto& [id, top] : tops) {
    CHECK(Window(GetDlgItem(sheet, id)).GetRect() == CRect(left, top, left + 80, top + 24));
  }
}

TEST_CASE("every way of closing the sheet only hides it, and all but OK read policy again") {
  test::ModuleHost host;
  host.Start();
  const struct {
    UINT message;
    WPARAM wParam;
    bool hides;
    bool readsPolicy;
  } cases[] = {
      {WM_COMMAND, kApplyButton, false, false},
      {WM_COMMAND, IDOK, true, false},
      {WM_COMMAND, IDCANCEL, true, true},
      {WM_SYSCOMMAND, SC_CLOSE | 3, true, true},
      {kEndAllDialogs, 0, true, true},
      {WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, false, true},
  };
  for (const auto& row : cases) {
    CAPTURE(&row - cases);
    HWND sheet = host.ShowSheet();
    host.session.ClearLog();
    SendMessageA(sheet, row.message, row.wParam, 0);
    // Six menu items are sent again once policy has been read. The rows that expect no reading are
    // not checked for it.
    if (row.readsPolicy) test::WaitForMessage(host.session, MSG_CONSOLE_MENU_ADD_ITEM, 6);
    CHECK(IsWindow(sheet));
    CHECK((IsWindowVisible(sheet) == FALSE) == row.hides);
  }
}

TEST_CASE("the sheet shows and hides while the policy manager does not answer") {
  test::ModuleHost host;
  // The reminder's first check reads policy at a time of its own, and would take the hold.
  host.policy.Set(policy::kReminderOn, 0);
  host.Start();
  host.policy.ClearLog();
  host.policy.Hold(MSG_POLICY_GET);
  host.Send(EncodeChangeNotice({policy::kConsoleRights}));
  // From here on the module is known to be stuck in a policy request, and the sheet must still
  // react.
  REQUIRE(WaitUntilRead(host, policy::kConsoleRights));

  HWND sheet = host.ShowSheet();
  test::Click(sheet, IDCANCEL);
  CHECK_FALSE(IsWindowVisible(sheet));
  CHECK(host.IsReady());
}

TEST_CASE("ending all dialogs ends those of the sheet, and theirs, and no others") {
  test::ModuleHost host;
  host.Start();
  HWND sheet = host.ShowSheet();
  // This dialog has no owner, while the next two form a chain under the sheet. Ending them must
  // follow ownership down to the second level and leave this one open.
  const ModalDialog stranger(nullptr);
  const ModalDialog child(sheet);
  const ModalDialog grandchild(child.window);

  CHECK(SendMessageA(sheet, kEndAllDialogs, 0, 0) == 1);
  CHECK(test::WaitUntil([&] { return child.result == IDCANCEL && grandchild.result == IDCANCEL; }));
  CHECK(IsWindowVisible(stranger.window));
}

TEST_CASE("a sheet that is closed for good takes no more messages") {
  test::ModuleHost host;
  host.Start();
  // Sent directly, WM_CLOSE destroys the sheet, unlike the close command of the system menu, which
  // hides it. The module then refuses to show it and can be unloaded completely.
  SendMessageA(host.ShowSheet(), WM_CLOSE, 0, 0);
  CHECK(host.Sheet() == nullptr);
  CHECK_FALSE(host.IsReady());
  CHECK(host.Exports().showPropertyDialog() == 0);
  host.Unload();
  CHECK(GetModuleHandleA("qvavmod.dll") == nullptr);
}

TEST_CASE("the statistics window before start-up has ended") {
  test::ModuleHost host;
  CHECK(host.ReadStatisticsWindow().title == "Quorvane Anti-Virus 6.13");

  // With the broker stopped, start-up cannot finish, and the status stays at Starting.
  host.installation.StopBroker();
  host.Initialize();
  char title[] = "0123456789";
  char status[] = "0123456789";
  // A size includes the final zero: 8 leaves room for seven letters, and 1 for an empty text. The
  // character at index 8 lies just past the stated size and must be untouched.
  host.Exports().getStatisticsWindowInformation(title, 8, status, 1);
  CHECK(CString(title) == "Quorvan");
  CHECK(title[8] == '8');
  CHECK(CString(status).IsEmpty());
  CHECK(host.ReadStatisticsWindow().status == "Starting...");
}

TEST_CASE("the statistics window tells the build and the state of protection") {
  test::ModuleHost host;
  host.Start();
  CHECK(host.ReadStatisticsWindow().title == "Quorvane Anti-Virus 6.13 build 90");
  CHECK(DescribeBuild("6.13.90.1") == "6.13 build 90.1");
  CHECK(DescribeBuild("6.13") == "");

  // State 0 spoils a setting of 1, but a setting of 2 counts as on without it.
  const struct {
    int protection;
    uint32_t state;
    const char* status;
  } cases[] = {
      {1, 1, "Real-time protection is on"},
      {0, 1, "Real-time protection is off"},
      {1, 0, "Real-time protection is not working"},
      {2, 0, "Real-time protection is on"},
  };
  for (const auto& [protection, state, status] : cases) {
    host.policy.Set(policy::kRealTimeProtection, protection);
    host.state.SetState(state);
    CHECK(host.ReadStatisticsWindow().status == status);
  }
  // With neither source answering, the text must fall back to not working and not repeat the last
  // one, which said that protection was on.
  host.policy.Stop();
  host.state.Stop();
  CHECK(host.ReadStatisticsWindow().status == "Real-time protection is not working");
}

TEST_CASE("the alternative flavour has its own name and follows its own arc") {
  test::ModuleHost host;
  // Set before the start, since the number chooses both the product name and the branch under
  // which policy is looked up.
  REQUIRE(host.installation.Set(kAntiVirusKey, "ProductOID", "31"));
  host.Start();
  CHECK(test::TextOf(host.Sheet()) == "Quorvane Client Security");
  CHECK(host.ReadStatisticsWindow().title == "Quorvane Client Security 6.13 build 90");

  host.session.ClearLog();
  // This value lies under arc 31. Its change must bring a new menu without the rootkit item, which
  // shows that the module follows that branch.
  host.policy.Set("1.3.6.1.4.1.6627.31.1.112.2.300.200", 0);
  test::WaitForMessage(host.session, MSG_CONSOLE_MENU_ADD_ITEM, 5);
  CHECK(host.session.FindItem(kMenuFlyer));
  CHECK_FALSE(host.session.FindItem(kMenuRootkit));
}

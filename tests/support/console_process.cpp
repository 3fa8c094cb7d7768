#include "tests/support/console_process.h"

#include <doctest/doctest.h>

#include <array>

#include "framework/scope_guard.h"
#include "standins/console/console_ids.h"
#include "standins/services/installation.h"
#include "tests/support/controls.h"
#include "tests/support/input.h"
#include "tests/support/user.h"
#include "tests/support/wait.h"
#include "tests/support/window_finder.h"

#include <shlwapi.h>

namespace test {
namespace {

constexpr char kTempVariable[] = "TMP";

// Between processes, Wine does not convert this message's answer to ANSI.
CString ListLine(HWND list, int index) {
  std::array<wchar_t, 1024> wide{};
  SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(wide.data()));
  std::array<char, wide.size()> line{};
  WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, line.data(), line.size(), nullptr, nullptr);
  return line.data();
}

}  // namespace

ConsoleProcess::ConsoleProcess(const CString& program) {
  std::array<char, MAX_PATH> ownTemp{};
  GetEnvironmentVariableA(kTempVariable, ownTemp.data(), ownTemp.size());
  const ScopeGuard restore([&] { SetEnvironmentVariableA(kTempVariable, ownTemp.data()); });
  SetEnvironmentVariableA(kTempVariable, temp.Path().GetString());

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  REQUIRE(CreateProcessA(program.GetString(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                         &startup, &started));
  const KernelHandle thread(started.hThread);
  process.Reset(started.hProcess);
  id = started.dwProcessId;
  window = WaitForWindowHolding(IDC_CONSOLE_ACTIVITY, id);
}

ConsoleProcess::~ConsoleProcess() {
  TerminateProcess(process.Get(), EXIT_FAILURE);
  WaitForSingleObject(process.Get(), kPatienceMs);
  SHDeleteKeyA(HKEY_LOCAL_MACHINE, standin::kProductKey);
}

bool ConsoleProcess::WaitForActivity(std::string_view part) const {
  const HWND list = Control(window, IDC_CONSOLE_ACTIVITY);
  return WaitUntil([&] {
    for (int index = SendMessageA(list, LB_GETCOUNT, 0, 0) - 1; index >= 0; --index) {
      if (ListLine(list, index).Contains(part)) return true;
    }
    return false;
  });
}

// The status tells of protection once start-up is over, and the items are added before that.
void ConsoleProcess::WaitForModule() const {
  REQUIRE(WaitUntil([this] { return TextOf(window, IDC_CONSOLE_STATUS).Contains("protection"); }));
  // The sheet comes later still, and is ready by the time that it takes a message.
  REQUIRE(WaitUntil([this] { return FindSheet(id) != nullptr; }));
  SendMessageA(FindSheet(id), WM_NULL, 0, 0);
}

void ConsoleProcess::OpenModuleMenu() const {
  OpenMenu('C');
  PressKey(VK_RIGHT);
}

// Keys that come before the menu is open go to the window instead.
void ConsoleProcess::OpenMenu(char mnemonic) const {
  REQUIRE(Activate(window));
  CatchUpWithDisplay();
  PressKey(static_cast<BYTE>(mnemonic), VK_MENU);
  REQUIRE(WaitUntil([] { return user::FindMenu() != nullptr; }));
}

// Only the console's thread can take what the display has sent it, and until it has, the modifier
// of a key combination may be let go between its keys. The window takes the focus only once its
// thread has heard that it is on the screen, so the second round trip brings the focus events.
void ConsoleProcess::CatchUpWithDisplay() const {
  constexpr int kRoundTrips = 2;
  for (int trip = 0; trip < kRoundTrips; ++trip) {
    REQUIRE(WaitUntil([this] {
      DWORD_PTR caughtUp = FALSE;
      return SendMessageTimeoutA(window, WM_CONSOLE_CATCH_UP, 0, 0, SMTO_NORMAL, kPatienceMs,
                                 &caughtUp) != 0 &&
             caughtUp == TRUE;
    }));
  }
}

std::optional<DWORD> ConsoleProcess::Close() const {
  PostMessageA(window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.Get(), kPatienceMs) != WAIT_OBJECT_0) return std::nullopt;
  DWORD exitCode = 0;
  GetExitCodeProcess(process.Get(), &exitCode);
  return exitCode;
}

}  // namespace test

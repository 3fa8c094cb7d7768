#include "tests/support/wait.h"

namespace test {
namespace {

constexpr DWORD kPollMs = 5;

// A window that posts to itself without end must not keep the caller from its condition.
constexpr int kMostMessagesAtOnce = 1000;

}  // namespace

void PumpMessages() {
  MSG message{};
  for (int count = 0; count < kMostMessagesAtOnce; ++count) {
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) return;
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (true) {
    PumpMessages();
    if (condition()) return true;
    if (GetTickCount() - start >= timeoutMs) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollMs, QS_ALLINPUT);
  }
}

}  // namespace test

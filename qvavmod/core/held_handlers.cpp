#include "qvavmod/core/held_handlers.h"

#include <utility>

namespace {

constexpr UINT_PTR kDoubtTimer = 1;
// A service that has just answered announces its next task within this time, if it has one.
constexpr UINT kDoubtTimeMs = ActionQueue::kTurnTimeMs;

}  // namespace

HeldHandlers::HeldHandlers(ActionQueue& actions, const Window& timerWindow, Mailbox& uiMailbox,
                           std::function<bool()> mayRun, std::function<void()> sendHeld)
    : actions(actions),
      timerWindow(timerWindow),
      uiMailbox(uiMailbox),
      mayRun(std::move(mayRun)),
      sendHeld(std::move(sendHeld)) {}

bool HeldHandlers::HoldWhileInDoubt(uint32_t taskId, Mailbox::Task handler) {
  if (!actions.IsInDoubt(taskId)) return false;
  if (SetTimer(timerWindow.GetSafeHwnd(), kDoubtTimer, kDoubtTimeMs, nullptr) == 0) return false;
  held.push_back(std::move(handler));
  return true;
}

bool HeldHandlers::WaitForTurns() {
  return SetTimer(timerWindow.GetSafeHwnd(), kDoubtTimer, kDoubtTimeMs, nullptr) != 0;
}

void HeldHandlers::RunAll() {
  if (held.empty()) return;
  if (!actions.HasHeld()) KillTimer(timerWindow.GetSafeHwnd(), kDoubtTimer);
  for (const Mailbox::Task& handler : std::exchange(held, {})) {
    if (mayRun()) handler();
  }
}

bool HeldHandlers::OnTimer(UINT_PTR timerId) {
  if (timerId != kDoubtTimer) return false;
  // In line behind what the service has sent, which may settle it.
  uiMailbox.Post([this] {
    if (!held.empty()) actions.EndDoubts();
    RunAll();
    actions.LetTurnsPass();
    sendHeld();
    if (held.empty() && !actions.HasHeld()) KillTimer(timerWindow.GetSafeHwnd(), kDoubtTimer);
  });
  return true;
}

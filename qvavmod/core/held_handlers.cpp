#include "qvavmod/core/held_handlers.h"

#include <algorithm>
#include <utility>

namespace {

constexpr UINT_PTR kDoubtTimer = 1;
// A service that has just answered announces its next task within this time, if it has one.
constexpr DWORD kDoubtTimeMs = ActionQueue::kTurnTimeMs;

bool IsOver(DWORD since, DWORD now) { return now - since >= kDoubtTimeMs; }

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
  const DWORD now = GetTickCount();
  held.push_back({taskId, heldSince.value_or(now), std::move(handler)});
  if (SetDoubtTimer(now)) return true;
  held.pop_back();
  return false;
}

bool HeldHandlers::WaitForTurns() { return SetDoubtTimer(GetTickCount()); }

bool HeldHandlers::SetDoubtTimer(DWORD now) {
  std::optional<DWORD> left;
  const auto take = [&](DWORD since) {
    const DWORD due = IsOver(since, now) ? 0 : kDoubtTimeMs - (now - since);
    left = std::min(left.value_or(due), due);
  };
  for (const Held& each : held) take(each.since);
  if (const std::optional<DWORD> since = actions.HeldSince()) take(*since);
  // Nothing that is held goes out or runs any more once the module is shutting down.
  if (!left || !mayRun()) {
    KillTimer(timerWindow.GetSafeHwnd(), kDoubtTimer);
    return true;
  }
  const UINT ms = std::max<UINT>(*left, USER_TIMER_MINIMUM);
  return SetTimer(timerWindow.GetSafeHwnd(), kDoubtTimer, ms, nullptr) != 0;
}

void HeldHandlers::RunAll() {
  if (held.empty()) return;
  const std::optional<DWORD> outer = heldSince;
  for (Held& each : std::exchange(held, {})) {
    heldSince = each.since;
    if (mayRun()) each.handler();
  }
  heldSince = outer;
  // A timer that cannot be set again lets the rest go at the next announcement or report.
  static_cast<void>(SetDoubtTimer(GetTickCount()));
}

bool HeldHandlers::OnTimer(UINT_PTR timerId) {
  if (timerId != kDoubtTimer) return false;
  // In line behind what the service has sent, which may settle it.
  uiMailbox.Post([this] {
    // No further task has come for so long that the news of these tasks has waited: they belong
    // where they are. A younger doubt keeps its chance.
    const DWORD now = GetTickCount();
    for (const Held& each : held) {
      if (IsOver(each.since, now)) actions.EndDoubts(each.taskId);
    }
    RunAll();
    sendHeld();
    static_cast<void>(SetDoubtTimer(GetTickCount()));
  });
  return true;
}

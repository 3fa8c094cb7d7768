// RefreshThrottle: when the scan page's controls are written.
#include "qvavmod/scanwizard/refresh_throttle.h"

#include <utility>

namespace {

constexpr UINT kRefreshIntervalMs = 33;

}  // namespace

RefreshThrottle::RefreshThrottle(std::function<HWND()> drawableWindow,
                                 std::function<void(const Pending&)> write)
    : drawableWindow(std::move(drawableWindow)), write(std::move(write)) {}

void RefreshThrottle::Request() {
  pending.wanted = true;
  if (timerRunning) return;
  const HWND window = drawableWindow();
  if (window == nullptr) return;
  // If SetTimer fails, the flag stays false and the next request tries again.
  timerRunning = SetTimer(window, kTimerId, kRefreshIntervalMs, nullptr) != 0;
  Flush();
}

void RefreshThrottle::RequestObject(const CString& name) {
  pending.currentObject = name;
  Request();
}

void RefreshThrottle::Flush() {
  // Emptied before the write, so that a request made from within `write` is kept for the next
  // tick.
  const Pending due = std::exchange(pending, {});
  if (drawableWindow() != nullptr) write(due);
}

void RefreshThrottle::OnTimer(HWND window) {
  // A noted object or noted options alone do not set `wanted`, so they do not keep the timer
  // running.
  if (pending.wanted) {
    Flush();
    return;
  }
  KillTimer(window, kTimerId);
  timerRunning = false;
}

// Paces the writes of a running scan's counters and current object to the scan page's controls:
// at most about 30 times a second, always with the latest values, and no timer while nothing
// changes. The scan messages say what has come; the throttle decides when the page writes it. Its
// timer is the page's window timer `kTimerId`. It belongs to the UI thread, as the page does.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "framework/cstring.h"
#include "framework/win32.h"

class RefreshThrottle {
 public:
  static constexpr UINT_PTR kTimerId = 1;

  // What has come since the controls were last written.
  struct Pending {
    bool wanted = false;
    std::optional<CString> currentObject;
    std::optional<uint32_t> labelOptions;
  };

  // `drawableWindow` gives the page's window, or null while its controls are not to be drawn.
  // `write` writes what has come to the controls; it is called only while there is such a window.
  RefreshThrottle(std::function<HWND()> drawableWindow, std::function<void(const Pending&)> write);

  // The first change after a quiet spell is written at once. While the timer runs, a change costs
  // no window call.
  void Request();
  void RequestObject(const CString& name);
  // The object that the next write shows, without asking for one.
  void NoteObject(const CString& name) { pending.currentObject = name; }
  // Only the first options since the last write count.
  void NoteLabelOptions(uint32_t options) {
    if (!pending.labelOptions) pending.labelOptions = options;
  }
  // Writes what has come now. Whatever is pending goes, even when nothing may be drawn.
  void Flush();
  // The tick of the timer, which came to `window`.
  void OnTimer(HWND window);
  // The timer went with the window.
  void OnWindowGone() { timerRunning = false; }

 private:
  std::function<HWND()> drawableWindow;
  std::function<void(const Pending&)> write;
  Pending pending;
  bool timerRunning = false;
};

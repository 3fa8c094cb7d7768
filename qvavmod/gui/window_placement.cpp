/*
 * Moves windows by taking their present rectangle, offsetting it and setting it again, so that
 * their size stays as it was. The controls are placed in the client coordinates of the parent or
 * dialog.
 */
#include "qvavmod/gui/window_placement.h"

namespace {

void Move(const Window& window, const CRect& rect, bool repaint) {
  MoveWindow(window.GetSafeHwnd(), rect.left, rect.top, rect.Width(), rect.Height(), repaint);
}

bool MoveWithoutRepaint(const Window& window, int dx, int dy) {
  if (!window.Exists()) return false;
  Move(window, window.GetRect().Offset(dx, dy), false);
  return true;
}

}  // namespace

bool AlignWindowRight(const Window& window, const Window& parent, int mode, int gap) {
  if (!window.Exists() || !parent.Exists()) return false;
  const CRect rect = window.GetRectIn(parent);
  // With a client width of 400, a gap of 10 and a right edge at 350, the shift is 40. In mode 1
  // the window is still set in place and repainted.
  const int shift = mode == 1 ? 0 : parent.GetClientRect().right - gap - rect.right;
  Move(window, rect.Offset(shift, 0), true);
  return true;
}

bool PlaceWindowLeftOf(const Window& dialog, const Window& window, const Window& reference,
                       int mode, int gap) {
  if (!window.Exists() || !reference.Exists()) return false;
  if (mode != 1) return true;
  const CRect rect = window.GetRectIn(dialog);
  const CRect placed = rect.Offset(reference.GetRectIn(dialog).left - gap - rect.right, 0);
  // Tested before the move, so a refused window stays where it was.
  if (placed.left < 0) return false;
  Move(window, placed, true);
  return true;
}

bool MoveWindowUp(const Window& window, int distance) {
  return MoveWithoutRepaint(window, 0, -distance);
}

bool MoveWindowRight(const Window& window, int distance) {
  return MoveWithoutRepaint(window, distance, 0);
}

void CentreOnScreenTopmost(const Window& dialog) {
  const CRect rect = dialog.GetWindowRect();
  // Half the width is rounded up: 401 on a screen of 1024 gives 512 - 201 = 311. These metrics are
  // those of the primary monitor.
  const int x = GetSystemMetrics(SM_CXSCREEN) / 2 - (rect.Width() + 1) / 2;
  const int y = GetSystemMetrics(SM_CYSCREEN) / 2 - (rect.Height() + 1) / 2;
  SetWindowPos(dialog.GetSafeHwnd(), HWND_TOPMOST, x, y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
}

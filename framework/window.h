// A window handle that is not owned, with the everyday operations on it. Each of them does nothing
// on a null handle, so a missing control is simply skipped.
#pragma once

#include "framework/cstring.h"
#include "framework/geometry.h"
#include "framework/win32.h"

class Window {
 public:
  Window() = default;
  explicit Window(HWND handle) : handle(handle) {}

  [[nodiscard]] HWND GetSafeHwnd() const { return handle; }
  [[nodiscard]] bool Exists() const { return handle != nullptr; }

  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  template <typename Data>
  LRESULT Send(UINT message, WPARAM wParam, Data* data) const {
    return Send(message, wParam, reinterpret_cast<LPARAM>(data));
  }
  bool Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

  [[nodiscard]] Window GetDlgItem(int id) const;
  [[nodiscard]] Window GetParent() const;
  // This window, or the first of its parents that is no child.
  [[nodiscard]] Window GetTopLevel() const;
  [[nodiscard]] int GetId() const;
  [[nodiscard]] CString GetClass() const;

  [[nodiscard]] CString GetText() const;
  void SetText(const CString& text) const;
  [[nodiscard]] HFONT GetFont() const;
  void SetFont(HFONT font) const;
  [[nodiscard]] bool IsChecked() const;
  void SetChecked(bool checked) const;

  [[nodiscard]] DWORD GetStyle() const;
  void ModifyStyle(DWORD remove, DWORD add) const;
  void ModifyStyleEx(DWORD remove, DWORD add) const;

  void ShowWindow(int showCommand) const;
  void Show(bool show = true) const { ShowWindow(show ? SW_SHOW : SW_HIDE); }
  // Visible means that its parents are shown too; shown is about this window alone.
  [[nodiscard]] bool IsVisible() const;
  [[nodiscard]] bool IsShown() const { return (GetStyle() & WS_VISIBLE) != 0; }
  void Enable(bool enable = true) const;
  [[nodiscard]] bool IsEnabled() const;

  // Shows the window restored and in front, also while another program has the foreground.
  void ForceToForeground() const;

  [[nodiscard]] CRect GetClientRect() const;
  [[nodiscard]] CRect GetWindowRect() const;
  // The window's rectangle in the client coordinates of `other`.
  [[nodiscard]] CRect GetRectIn(const Window& other) const;
  // Where `MoveTo` and `SetRect` place it: in its parent for a child, else on the screen.
  [[nodiscard]] CRect GetRect() const;
  void MoveTo(POINT topLeft) const;
  void MoveBy(int dx, int dy) const { MoveTo(GetRect().Offset(dx, dy).TopLeft()); }
  void Resize(int width, int height) const;
  void SetRect(const CRect& rect) const;
  void PutBehindInTabOrder(const Window& previous) const;
  // Over its owner when that is on view, else on the screen; always inside the work area.
  void CenterWindow() const;

  void Invalidate(bool erase = true) const;
  void InvalidateRect(const RECT& rect, bool erase = true) const;
  // For a transparent control, whose old text goes away only when what lies under it is painted.
  void InvalidateWithBackground() const;
  void Update() const;
  // Paints at once a control among overlapping ones, which must be painted in their order.
  void RedrawWithBackground() const;

  void DestroyWindow() const;

 protected:
  void SetHandle(HWND replacement) { handle = replacement; }

 private:
  void Place(const CRect& rect, UINT flags) const;

  HWND handle = nullptr;
};

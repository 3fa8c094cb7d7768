#include "framework/window.h"

#include <algorithm>
#include <string>

#include "framework/library.h"

namespace {

void ModifyWindowLong(HWND window, int index, DWORD remove, DWORD add) {
  if (window == nullptr) return;
  const auto bits = static_cast<DWORD>(GetWindowLongA(window, index));
  SetWindowLongA(window, index, static_cast<LONG>((bits & ~remove) | add));
}

// Of the monitor that the window is on; of the primary one for null, and on Windows NT 4.
CRect GetWorkArea(HWND window) {
  HMODULE user = GetModuleHandleA("user32.dll");
  auto* findMonitor = FindFunction<decltype(MonitorFromWindow)>(user, "MonitorFromWindow");
  auto* describeMonitor = FindFunction<decltype(GetMonitorInfoA)>(user, "GetMonitorInfoA");
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (window == nullptr || findMonitor == nullptr || describeMonitor == nullptr ||
      describeMonitor(findMonitor(window, MONITOR_DEFAULTTONEAREST), &monitor) == FALSE) {
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &monitor.rcWork, 0);
  }
  return monitor.rcWork;
}

}  // namespace

LRESULT Window::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
  return Exists() ? SendMessageA(handle, message, wParam, lParam) : 0;
}

bool Window::Post(UINT message, WPARAM wParam, LPARAM lParam) const {
  return Exists() && PostMessageA(handle, message, wParam, lParam) != FALSE;
}

Window Window::GetDlgItem(int id) const {
  return Window(Exists() ? ::GetDlgItem(handle, id) : nullptr);
}

Window Window::GetParent() const { return Window(Exists() ? ::GetParent(handle) : nullptr); }

Window Window::GetTopLevel() const {
  Window window = *this;
  while ((window.GetStyle() & WS_CHILD) != 0) window = window.GetParent();
  return window;
}

int Window::GetId() const { return Exists() ? GetDlgCtrlID(handle) : 0; }

CString Window::GetClass() const {
  char name[256] = {};
  if (Exists()) GetClassNameA(handle, name, sizeof name);
  return name;
}

CString Window::GetText() const {
  if (!Exists()) return {};
  std::string text(static_cast<size_t>(GetWindowTextLengthA(handle)) + 1, '\0');
  GetWindowTextA(handle, text.data(), static_cast<int>(text.size()));
  return text.c_str();
}

void Window::SetText(const CString& text) const {
  if (Exists()) SetWindowTextA(handle, text.GetString());
}

HFONT Window::GetFont() const { return reinterpret_cast<HFONT>(Send(WM_GETFONT)); }

void Window::SetFont(HFONT font) const { Send(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE); }

bool Window::IsChecked() const { return Send(BM_GETCHECK) == BST_CHECKED; }

void Window::SetChecked(bool checked) const {
  Send(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED);
}

DWORD Window::GetStyle() const {
  return Exists() ? static_cast<DWORD>(GetWindowLongA(handle, GWL_STYLE)) : 0;
}

void Window::ModifyStyle(DWORD remove, DWORD add) const {
  ModifyWindowLong(handle, GWL_STYLE, remove, add);
}

void Window::ModifyStyleEx(DWORD remove, DWORD add) const {
  ModifyWindowLong(handle, GWL_EXSTYLE, remove, add);
}

void Window::ShowWindow(int showCommand) const {
  if (Exists()) ::ShowWindow(handle, showCommand);
}

bool Window::IsVisible() const { return Exists() && IsWindowVisible(handle) != FALSE; }

void Window::Enable(bool enable) const {
  if (Exists()) EnableWindow(handle, enable ? TRUE : FALSE);
}

bool Window::IsEnabled() const { return Exists() && IsWindowEnabled(handle) != FALSE; }

void Window::ForceToForeground() const {
  if (!Exists()) return;
  // Only a thread that shares the foreground thread's input may take the foreground.
  const DWORD ownThread = GetCurrentThreadId();
  const DWORD frontThread = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
  const bool attached = frontThread != 0 && frontThread != ownThread &&
                        AttachThreadInput(ownThread, frontThread, TRUE) != FALSE;
  constexpr UINT kInPlace = SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW;
  SetForegroundWindow(handle);
  SetWindowPos(handle, HWND_TOPMOST, 0, 0, 0, 0, kInPlace);
  SetWindowPos(handle, HWND_NOTOPMOST, 0, 0, 0, 0, kInPlace);
  ShowWindow(SW_RESTORE);
  // A window that its thread activated while in the background may still have a grey title bar.
  if (GetForegroundWindow() == handle) Send(WM_NCACTIVATE, TRUE);
  if (attached) AttachThreadInput(ownThread, frontThread, FALSE);
}

CRect Window::GetClientRect() const {
  CRect rect;
  if (Exists()) ::GetClientRect(handle, &rect);
  return rect;
}

CRect Window::GetWindowRect() const {
  CRect rect;
  if (Exists()) ::GetWindowRect(handle, &rect);
  return rect;
}

CRect Window::GetRectIn(const Window& other) const {
  if (!Exists()) return {};
  POINT origin{};
  if (other.Exists()) ClientToScreen(other.handle, &origin);
  return GetWindowRect().Offset(-origin.x, -origin.y);
}

CRect Window::GetRect() const {
  return (GetStyle() & WS_CHILD) != 0 ? GetRectIn(GetParent()) : GetWindowRect();
}

void Window::MoveTo(POINT topLeft) const { Place({topLeft.x, topLeft.y, 0, 0}, SWP_NOSIZE); }

void Window::Resize(int width, int height) const { Place({0, 0, width, height}, SWP_NOMOVE); }

void Window::SetRect(const CRect& rect) const { Place(rect, 0); }

void Window::PutBehindInTabOrder(const Window& previous) const {
  SetWindowPos(GetSafeHwnd(), previous.GetSafeHwnd(), 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Window::Place(const CRect& rect, UINT flags) const {
  if (!Exists()) return;
  SetWindowPos(handle, nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
               flags | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Window::CenterWindow() const {
  const Window owner(GetWindow(handle, GW_OWNER));
  const bool overOwner = owner.IsVisible() && IsIconic(owner.handle) == FALSE;
  const CRect workArea = GetWorkArea(overOwner ? owner.handle : nullptr);
  const CRect area = overOwner ? owner.GetWindowRect() : workArea;
  const CRect rect = GetWindowRect();
  const LONG x = area.left + (area.Width() - rect.Width()) / 2;
  const LONG y = area.top + (area.Height() - rect.Height()) / 2;
  MoveTo({std::max(workArea.left, std::min(x, workArea.right - rect.Width())),
          std::max(workArea.top, std::min(y, workArea.bottom - rect.Height()))});
}

void Window::Invalidate(bool erase) const {
  if (Exists()) ::InvalidateRect(handle, nullptr, erase ? TRUE : FALSE);
}

void Window::InvalidateRect(const RECT& rect, bool erase) const {
  if (Exists()) ::InvalidateRect(handle, &rect, erase ? TRUE : FALSE);
}

void Window::InvalidateWithBackground() const {
  const Window parent = GetParent();
  if (!parent.Exists()) return;
  const CRect rect = GetRectIn(parent);
  RedrawWindow(parent.handle, &rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Window::Update() const {
  if (Exists()) UpdateWindow(handle);
}

void Window::RedrawWithBackground() const {
  const Window parent = GetParent();
  if (!IsVisible() || !parent.Exists()) return;
  InvalidateWithBackground();
  RedrawWindow(parent.handle, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void Window::DestroyWindow() const {
  if (Exists()) ::DestroyWindow(handle);
}

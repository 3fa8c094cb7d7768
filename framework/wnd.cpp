#include "framework/wnd.h"

#include <cstring>
#include <unordered_map>
#include <utility>

#include "framework/diagnostics.h"
#include "framework/library.h"
#include "framework/scope_guard.h"
#include "framework/sync.h"

namespace {

class BoundWindows {
 public:
  bool Add(HWND window, CWnd* object) {
    const ScopedLock guard(lock);
    return objects.emplace(window, object).second;
  }

  void Remove(HWND window) {
    const ScopedLock guard(lock);
    objects.erase(window);
  }

  CWnd* Find(HWND window) {
    const ScopedLock guard(lock);
    const auto found = objects.find(window);
    return found != objects.end() ? found->second : nullptr;
  }

 private:
  CCriticalSection lock;
  std::unordered_map<HWND, CWnd*> objects;
};

BoundWindows boundWindows;

// Windows tells only top-level windows that the colours or the display changed, while the controls
// hold pens, colours and bitmaps made for the old ones.
bool IsForDescendantsToo(UINT id) { return id == WM_SYSCOLORCHANGE || id == WM_DISPLAYCHANGE; }

BOOL CALLBACK SendToDescendant(HWND child, LPARAM data) {
  // One of another thread is not waited for.
  if (GetWindowThreadProcessId(child, nullptr) == GetCurrentThreadId()) {
    const auto& message = *reinterpret_cast<const WindowMessage*>(data);
    SendMessageA(child, message.id, message.wParam, message.lParam);
  }
  return TRUE;
}

WNDPROC ExchangeWindowProc(HWND window, WNDPROC proc) {
  return reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
}

}  // namespace

CWnd::~CWnd() {
  const Window window = *this;
  Unsubclass();
  if (ownsWindow) window.DestroyWindow();
}

CWnd* CWnd::FromHandlePermanent(HWND window) { return boundWindows.Find(window); }

bool CWnd::CreateEx(DWORD extendedStyle, const char* className, const CString& text, DWORD style,
                    const CRect& rect, const Window& parent, int id) {
  if (Exists()) return false;
  HWND window = CreateWindowExA(extendedStyle, className, text.GetString(), style, rect.left,
                                rect.top, rect.Width(), rect.Height(), parent.GetSafeHwnd(),
                                reinterpret_cast<HMENU>(id), GetOwnModule(), nullptr);
  Adopt(window);
  return Exists();
}

bool CWnd::SubclassDlgItem(int id, const Window& parent) {
  return SubclassWindow(parent.GetDlgItem(id).GetSafeHwnd());
}

bool CWnd::PreTranslateMessage(MSG& /*message*/) { return false; }

void CWnd::Adopt(HWND window) { ownsWindow = SubclassWindow(window); }

bool CWnd::SubclassWindow(HWND window) {
  if (window == nullptr || Exists() || !boundWindows.Add(window, this)) return false;
  assert(GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId());
  SetHandle(window);
  ownsWindow = false;
  originalProc = ExchangeWindowProc(window, WindowProc);
  PreSubclassWindow();
  return true;
}

void CWnd::Unsubclass() {
  if (!Exists()) return;
  ExchangeWindowProc(GetSafeHwnd(), originalProc);
  boundWindows.Remove(GetSafeHwnd());
  SetHandle(nullptr);
}

LRESULT CWnd::Default() {
  if (!Exists()) return 0;
  return CallWindowProcA(originalProc, GetSafeHwnd(), currentMessage.id, currentMessage.wParam,
                         currentMessage.lParam);
}

LRESULT CWnd::SendPastMap(UINT message, WPARAM wParam, LPARAM lParam) const {
  if (!Exists()) return 0;
  // Unlike a sent message, this does not cross to the window's thread.
  assert(GetWindowThreadProcessId(GetSafeHwnd(), nullptr) == GetCurrentThreadId());
  return CallWindowProcA(originalProc, GetSafeHwnd(), message, wParam, lParam);
}

LRESULT CALLBACK CWnd::WindowProc(HWND window, UINT id, WPARAM wParam, LPARAM lParam) {
  CWnd* object = FromHandlePermanent(window);
  if (object == nullptr) return DefWindowProcA(window, id, wParam, lParam);
  LRESULT answer = 0;
  RunGuarded([&] { answer = object->HandleMessage({id, wParam, lParam}); });
  if (id == WM_NCDESTROY) object->Unsubclass();
  if (IsForDescendantsToo(id) && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) == 0) {
    const WindowMessage message{id, wParam, lParam};
    EnumChildWindows(window, SendToDescendant, reinterpret_cast<LPARAM>(&message));
  }
  return answer;
}

LRESULT CWnd::HandleMessage(const WindowMessage& message) {
  const ScopeGuard restore(
      [this, outer = std::exchange(currentMessage, message)] { currentMessage = outer; });
  const std::optional<LRESULT> answer = Route(message);
  return answer ? *answer : Default();
}

std::optional<LRESULT> CWnd::Route(const WindowMessage& message) {
  HWND control = reinterpret_cast<HWND>(message.lParam);
  if (message.id == WM_COMMAND) {
    // Without a control the high word only tells a menu from an accelerator.
    const UINT code = control != nullptr ? HIWORD(message.wParam) : BN_CLICKED;
    return RouteFromControl(control, MessageKind::ReflectedCommand,
                            {MessageKind::Command, code, LOWORD(message.wParam)}, message);
  }
  if (message.id == WM_NOTIFY && message.lParam != 0) {
    // A copy, since the records of key presses are packed and may lie at any address.
    NMHDR header;
    std::memcpy(&header, reinterpret_cast<const void*>(message.lParam), sizeof header);
    return RouteFromControl(header.hwndFrom, MessageKind::ReflectedNotify,
                            {MessageKind::Notify, header.code, header.idFrom}, message);
  }
  if (message.id >= WM_CTLCOLORMSGBOX && message.id <= WM_CTLCOLORSTATIC) {
    return RouteFromControl(control, MessageKind::ReflectedCtlColor, {MessageKind::CtlColor},
                            message);
  }
  return CallHandler({MessageKind::Plain, message.id}, message);
}

std::optional<LRESULT> CWnd::RouteFromControl(HWND control, MessageKind reflectedKind,
                                              const MessageKey& key, const WindowMessage& message) {
  if (CWnd* child = FromHandlePermanent(control); child != nullptr && child != this) {
    if (const auto answer = child->CallHandler({reflectedKind, key.code}, message)) return answer;
  }
  return CallHandler(key, message);
}

// A window whose messages go through its object's message map. It belongs to the thread that made
// the window. No window class is ever registered, so none is left when the library is unloaded.
//
// The object must outlive every call into it: one that may be told to go from its own handlers is
// given to `CWinThread::DeleteLater`.
//
// Windows sends WM_SYSCOLORCHANGE and WM_DISPLAYCHANGE to top-level windows only. One of these
// objects that is no child passes them on to every descendant of its thread, after its own
// handling.
#pragma once

#include "framework/message_map.h"
#include "framework/window.h"

class CWnd : public CCmdTarget, public Window {
 public:
  // Destroys a window that it made itself, without its handlers: a class that needs them to run
  // destroys the window in its own destructor.
  ~CWnd() override;

  // The object that `window` is bound to, or null. Only the window's own thread may use it.
  [[nodiscard]] static CWnd* FromHandlePermanent(HWND window);

  // Makes a window of a system class. `id` is for a child.
  bool CreateEx(DWORD extendedStyle, const char* className, const CString& text, DWORD style,
                const CRect& rect, const Window& parent, int id = 0);

  // These bind a window that is not this object's to destroy, until it is destroyed.
  bool SubclassDlgItem(int id, const Window& parent);
  bool SubclassWindow(HWND window);

  // Sees each key message for this window or a child before it is dispatched; true consumes it.
  virtual bool PreTranslateMessage(MSG& message);

 protected:
  // Binds a window that this object has had made, and will destroy.
  void Adopt(HWND window);

  // Runs when the window has been bound.
  virtual void PreSubclassWindow() {}

  // The window's own handling of the message that a handler is working on.
  LRESULT Default();
  // The window's own handling of a message that no handler of this object takes, sent past the
  // message map: for the thousands of messages that fill a long list. Only on the window's thread.
  LRESULT SendPastMap(UINT message, WPARAM wParam, LPARAM lParam) const;
  template <typename Data>
  LRESULT SendPastMap(UINT message, WPARAM wParam, Data* data) const {
    return SendPastMap(message, wParam, reinterpret_cast<LPARAM>(data));
  }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT id, WPARAM wParam, LPARAM lParam);

  void Unsubclass();
  LRESULT HandleMessage(const WindowMessage& message);
  std::optional<LRESULT> Route(const WindowMessage& message);
  std::optional<LRESULT> RouteFromControl(HWND control, MessageKind reflectedKind,
                                          const MessageKey& key, const WindowMessage& message);

  WNDPROC originalProc = nullptr;
  WindowMessage currentMessage;
  bool ownsWindow = false;
};

#include "framework/message_loop.h"

#include "framework/diagnostics.h"
#include "framework/wnd.h"
#include "framework/worker_thread.h"

namespace {

bool IsKeyMessage(const MSG& message) {
  return message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST;
}

bool PreTranslate(MSG& message) {
  for (Window window(message.hwnd); window.Exists(); window = window.GetParent()) {
    CWnd* object = CWnd::FromHandlePermanent(window.GetSafeHwnd());
    if (object != nullptr && object->PreTranslateMessage(message)) return true;
    if ((window.GetStyle() & WS_CHILD) == 0) break;
  }
  return false;
}

void Dispatch(MSG& message) {
  if (IsKeyMessage(message) && PreTranslate(message)) return;
  TranslateMessage(&message);
  DispatchMessageA(&message);
}

}  // namespace

bool PumpMessagesUntil(const std::function<bool()>& isDone) {
  while (!isDone()) {
    if (IsStopRequested()) return false;
    MSG message;
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) == FALSE) {
      // Peeking served the sent messages, and one of them may have been the end.
      if (isDone()) break;
      WaitForMessageOrStop();
    } else if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return false;
    } else {
      RunGuarded([&] { Dispatch(message); });
    }
  }
  return true;
}

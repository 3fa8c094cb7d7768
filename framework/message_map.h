// Message maps: typed tables that lead window messages to member functions.
//
//   const MessageMap& CExample::GetMessageMap() const {
//     static constexpr MessageEntry kEntries[] = {
//         on::Command<&CExample::OnHelpButton>(IDHELP),
//         on::Message<&CExample::OnPaint>(WM_PAINT),
//     };
//     static const MessageMap map{&CDialog::GetMessageMap(), kEntries};
//     return map;
//   }
//
// A handler takes the arguments that its kind of entry names below, or none. One that returns
// nothing answers 0. `bool` says whether it handled the message (the answer is then TRUE); after
// false the search goes on and ends in the default handling. Any other result is the answer.
#pragma once

#include <climits>
#include <optional>
#include <span>
#include <type_traits>

#include "framework/window.h"

class CCmdTarget;

struct WindowMessage {
  UINT id = WM_NULL;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

// The reflected kinds are offered to a control's own map before its parent's.
enum class MessageKind {
  Plain,
  Command,
  Notify,
  CtlColor,
  ReflectedCommand,
  ReflectedNotify,
  ReflectedCtlColor,
};

struct MessageKey {
  MessageKind kind = MessageKind::Plain;
  UINT code = 0;
  UINT controlId = 0;
};

struct MessageEntry {
  static constexpr UINT kAnyControl = UINT_MAX;

  MessageKey key;
  std::optional<LRESULT> (*call)(CCmdTarget& target, const WindowMessage& message);
};

struct MessageMap {
  const MessageMap* base = nullptr;
  std::span<const MessageEntry> entries;
};

// Anything that has a message map.
class CCmdTarget {
 public:
  CCmdTarget() = default;
  CCmdTarget(const CCmdTarget&) = delete;
  CCmdTarget& operator=(const CCmdTarget&) = delete;
  virtual ~CCmdTarget() = default;

  // The answer of the first handler that takes the message, from the most derived map on.
  std::optional<LRESULT> CallHandler(const MessageKey& key, const WindowMessage& message);

 protected:
  [[nodiscard]] virtual const MessageMap& GetMessageMap() const;
};

namespace on {
namespace detail {

template <typename Result, typename Class, typename... Parameters, typename... Arguments>
std::optional<LRESULT> Call(Result (Class::*handler)(Parameters...), CCmdTarget& target,
                            [[maybe_unused]] Arguments&&... arguments) {
  const auto run = [&] {
    if constexpr (sizeof...(Parameters) == 0) {
      return (static_cast<Class&>(target).*handler)();
    } else {
      return (static_cast<Class&>(target).*handler)(arguments...);
    }
  };
  if constexpr (std::is_void_v<Result>) {
    run();
    return 0;
  } else if constexpr (std::is_same_v<Result, bool>) {
    return run() ? std::optional<LRESULT>(TRUE) : std::nullopt;
  } else if constexpr (std::is_pointer_v<Result>) {
    return reinterpret_cast<LRESULT>(run());
  } else {
    return run();
  }
}

template <auto Handler>
std::optional<LRESULT> WithWords(CCmdTarget& target, const WindowMessage& message) {
  return Call(Handler, target, message.wParam, message.lParam);
}

template <auto Handler, typename Record>
std::optional<LRESULT> WithRecord(CCmdTarget& target, const WindowMessage& message) {
  return Call(Handler, target, *reinterpret_cast<Record*>(message.lParam));
}

template <auto Handler>
std::optional<LRESULT> WithColourRequest(CCmdTarget& target, const WindowMessage& message) {
  return Call(Handler, target, reinterpret_cast<HDC>(message.wParam),
              Window(reinterpret_cast<HWND>(message.lParam)), message.id);
}

}  // namespace detail

// (WPARAM, LPARAM)
template <auto Handler>
constexpr MessageEntry Message(UINT id) {
  return {{MessageKind::Plain, id}, detail::WithWords<Handler>};
}

// A button, a static's click or a menu item; or another notification `code` of a control.
template <auto Handler>
constexpr MessageEntry Command(UINT id, UINT code = BN_CLICKED) {
  return {{MessageKind::Command, code, id}, detail::WithWords<Handler>};
}

template <auto Handler>
constexpr MessageEntry ReflectedCommand(UINT code) {
  return {{MessageKind::ReflectedCommand, code}, detail::WithWords<Handler>};
}

// (Record&), the notification's own record.
template <auto Handler, typename Record = NMHDR>
constexpr MessageEntry Notify(UINT code, UINT id = MessageEntry::kAnyControl) {
  return {{MessageKind::Notify, code, id}, detail::WithRecord<Handler, Record>};
}

template <auto Handler, typename Record = NMHDR>
constexpr MessageEntry ReflectedNotify(UINT code) {
  return {{MessageKind::ReflectedNotify, code}, detail::WithRecord<Handler, Record>};
}

// HBRUSH (HDC, Window control, UINT request), where the request is a WM_CTLCOLOR... message.
template <auto Handler>
constexpr MessageEntry CtlColor() {
  return {{MessageKind::CtlColor}, detail::WithColourRequest<Handler>};
}

template <auto Handler>
constexpr MessageEntry ReflectedCtlColor() {
  return {{MessageKind::ReflectedCtlColor}, detail::WithColourRequest<Handler>};
}

// (const DRAWITEMSTRUCT&)
template <auto Handler>
constexpr MessageEntry DrawItem() {
  return {{MessageKind::Plain, WM_DRAWITEM}, detail::WithRecord<Handler, const DRAWITEMSTRUCT>};
}

// (Window underPointer)
template <auto Handler>
constexpr MessageEntry SetCursor() {
  return {{MessageKind::Plain, WM_SETCURSOR}, [](CCmdTarget& target, const WindowMessage& message) {
            return detail::Call(Handler, target, Window(reinterpret_cast<HWND>(message.wParam)));
          }};
}

// (HDC)
template <auto Handler>
constexpr MessageEntry EraseBackground() {
  return {{MessageKind::Plain, WM_ERASEBKGND},
          [](CCmdTarget& target, const WindowMessage& message) {
            return detail::Call(Handler, target, reinterpret_cast<HDC>(message.wParam));
          }};
}

// (UINT_PTR timerId)
template <auto Handler>
constexpr MessageEntry Timer() {
  return {{MessageKind::Plain, WM_TIMER}, [](CCmdTarget& target, const WindowMessage& message) {
            return detail::Call(Handler, target, UINT_PTR{message.wParam});
          }};
}

}  // namespace on

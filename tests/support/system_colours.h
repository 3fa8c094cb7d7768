// For its lifetime, gives some of the system colours other values, as a switch to high contrast
// does. Windows saves them for the user, so they are put back at the end. For the test's own
// thread.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "framework/library.h"
#include "framework/win32.h"
#include "tests/support/screen.h"

namespace test {

class [[nodiscard]] SystemColours {
 public:
  // Pairs of a COLOR_ index and its new value.
  explicit SystemColours(std::initializer_list<std::pair<int, COLORREF>> changes) {
    for (const auto& [element, value] : changes) {
      elements.push_back(element);
      originals.push_back(GetSysColor(element));
      values.push_back(value);
    }
    Set(values);
  }
  SystemColours(const SystemColours&) = delete;
  SystemColours& operator=(const SystemColours&) = delete;
  ~SystemColours() { Set(originals); }

  // Whether the change was made.
  [[nodiscard]] bool Made() const { return made; }

 private:
  void Set(const std::vector<COLORREF>& colours) {
    made =
        SetSysColors(static_cast<int>(elements.size()), elements.data(), colours.data()) != FALSE;
  }

  std::vector<int> elements;
  std::vector<COLORREF> originals;
  std::vector<COLORREF> values;
  bool made = false;
};

using SetWindowThemeFunction = HRESULT WINAPI(HWND, LPCWSTR, LPCWSTR);

inline BOOL CALLBACK TurnToClassicLook(HWND control, LPARAM setWindowTheme) {
  reinterpret_cast<SetWindowThemeFunction*>(setWindowTheme)(control, L" ", L" ");
  return TRUE;
}

// Gives the controls of a window the classic look, as a switch to high contrast does, and has them
// repaint before it returns. Wine keeps visual styles on for the process, so the controls are
// turned one by one; a theme of a blank name is none.
inline void UseClassicLook(HWND window) {
  const LibraryHandle library = LoadSystemLibrary("uxtheme.dll");
  auto* const setWindowTheme =
      FindFunction<SetWindowThemeFunction>(library.Get(), "SetWindowTheme");
  if (setWindowTheme == nullptr) return;
  EnumChildWindows(window, TurnToClassicLook, reinterpret_cast<LPARAM>(setWindowTheme));
  Repaint(window);
}

// The colours of a black high-contrast scheme, as far as they are asked for here. Wine has no
// high-contrast flag, so they come alone. Set them before the windows open.
[[nodiscard]] inline SystemColours BlackHighContrast() {
  constexpr COLORREF kBlack = RGB(0, 0, 0);
  constexpr COLORREF kWhite = RGB(255, 255, 255);
  return SystemColours({{COLOR_WINDOW, kBlack},
                        {COLOR_WINDOWTEXT, kWhite},
                        {COLOR_BTNFACE, kBlack},
                        {COLOR_BTNTEXT, kWhite},
                        {COLOR_INFOBK, kBlack},
                        {COLOR_GRAYTEXT, RGB(0, 255, 0)}});
}

}  // namespace test

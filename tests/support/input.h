// Real mouse and keyboard input, which goes to whichever window the system picks. It is handled
// later, so wait for its effect. Points are in the window's client coordinates. Any thread.
#pragma once

#include <string_view>

#include "framework/win32.h"

namespace test {

enum class MouseButton { Left, Right };

[[nodiscard]] POINT CentreOf(const RECT& rect);

// Makes the top-level window of `window` the one that gets the keys; false when it does not become
// that. Wine may take the activation away when a program starts, so call it again after one has.
// It returns once the window's thread has also heard of the focus from the display, so that held
// keys stay held.
[[nodiscard]] bool Activate(HWND window);

// Returns when the thread of `window` has handled all that the display had sent it; false when it
// does not, as when the window has gone.
[[nodiscard]] bool CatchUpWithDisplay(HWND window);

void MoveMouse(HWND window, POINT point);
void ClickMouse(HWND window, POINT point, MouseButton button = MouseButton::Left);

// In the middle of the window.
void ClickMouse(HWND window);

// `modifier` is held meanwhile: VK_SHIFT, VK_CONTROL or VK_MENU.
void PressKey(BYTE key, BYTE modifier = 0);
void TypeText(std::string_view text);

}  // namespace test

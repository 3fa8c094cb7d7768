// The mouse pointer over links. For the thread whose window it is over.
#pragma once

#include "framework/win32.h"

// False on the old systems that have no hand.
inline bool ShowHandCursor() {
  HCURSOR hand = LoadCursorA(nullptr, IDC_HAND);
  if (hand != nullptr) SetCursor(hand);
  return hand != nullptr;
}

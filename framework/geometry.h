// A rectangle that Windows takes as a RECT, and the sums that layouts do with it.
#pragma once

#include "framework/win32.h"

struct CRect : RECT {
  constexpr CRect() : RECT{} {}
  constexpr CRect(const RECT& rect) : RECT(rect) {}
  constexpr CRect(int left, int top, int right, int bottom) : RECT{left, top, right, bottom} {}

  [[nodiscard]] constexpr int Width() const { return right - left; }
  [[nodiscard]] constexpr int Height() const { return bottom - top; }
  [[nodiscard]] constexpr POINT TopLeft() const { return {left, top}; }
  [[nodiscard]] constexpr bool IsEmpty() const { return Width() <= 0 || Height() <= 0; }

  [[nodiscard]] constexpr bool Contains(POINT point) const {
    return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
  }
  [[nodiscard]] constexpr CRect Offset(int dx, int dy) const {
    return {left + dx, top + dy, right + dx, bottom + dy};
  }
  [[nodiscard]] constexpr CRect Deflated(int margin) const {
    return {left + margin, top + margin, right - margin, bottom - margin};
  }
  [[nodiscard]] CRect Intersection(const RECT& other) const {
    CRect common;
    IntersectRect(&common, this, &other);
    return common;
  }

  friend constexpr bool operator==(const CRect& a, const CRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
};

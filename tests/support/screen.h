// What windows look like: their pixels, and screenshots. For the test's own thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/geometry.h"
#include "framework/win32.h"

namespace test {

class Picture {
 public:
  // Copies an area of a device context. Its top left corner becomes (0, 0).
  Picture(HDC source, const CRect& area);

  [[nodiscard]] CRect Bounds() const { return {0, 0, width, height}; }

  // CLR_INVALID outside the picture.
  [[nodiscard]] COLORREF At(POINT point) const;
  [[nodiscard]] int Count(COLORREF colour, const CRect& area) const;
  [[nodiscard]] int Count(COLORREF colour) const { return Count(colour, Bounds()); }

  // The contents of a .bmp file.
  [[nodiscard]] std::string ToBitmapFile() const;

  friend bool operator==(const Picture&, const Picture&) = default;

 private:
  int width;
  int height;
  std::vector<DWORD> pixels;
};

// Whether `text`, drawn on one line in `font`, shows whole somewhere within `area` of the picture:
// in one colour on another, as a font without smoothing draws it.
[[nodiscard]] bool ShowsText(const Picture& picture, const CRect& area, HFONT font,
                             std::string_view text);

// The client area of a visible window of this process, once the pending painting of its top-level
// window is done. Nothing is repainted that a window did not ask for, so a missing repaint shows.
[[nodiscard]] Picture PictureOf(HWND window);
[[nodiscard]] COLORREF PixelAt(HWND window, POINT point);

// Has a visible window of this process and all its children paint anew, in the system's order,
// and returns once they have: also one whose thread was just about to paint one of them.
void Repaint(HWND window);

// Saves what the screen shows where the top-level window of `window` is, and where its open menus
// are; the whole screen for null. ./dev turns it into build/tour/<name>.png when it ends.
void Snapshot(std::string_view name, HWND window);

}  // namespace test

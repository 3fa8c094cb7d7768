/*
 * Measures contrast from the pixels of a picture. The text is first drawn black on white off
 * screen to learn which pixels its glyphs ink. That mask is then slid over the picture until every
 * inked pixel has one colour that no other pixel of the box has. The two-colour ratio used there
 * also serves the radio marks.
 */
#include "tests/support/contrast.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/gdi.h"

namespace test {
namespace {

double RelativeLuminance(COLORREF colour) {
  const auto linear = [](BYTE channel) {
    const double value = channel / 255.0;
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(GetRValue(colour)) + 0.7152 * linear(GetGValue(colour)) +
         0.0722 * linear(GetBValue(colour));
}

// The pixels of the text, drawn in black on white, row by row.
std::vector<bool> InkOf(HFONT font, std::string_view text, SIZE& size) {
  // The text is measured in the font it is drawn with, so the mask has exactly size.cx * size.cy
  // entries, row after row.
  const CClientDC screen(nullptr);
  const ScopedSelection screenFont(screen, font);
  size = MeasureText(screen, text);
  const CBitmap canvas = CreateScreenBitmap(size.cx, size.cy);
  const BitmapDC drawing(canvas.Get());
  const ScopedSelection drawingFont(drawing, font);
  const CRect box(0, 0, size.cx, size.cy);
  FillSolidRect(drawing, box, RGB(255, 255, 255));
  SetBkMode(drawing, TRANSPARENT);
  SetTextColor(drawing, RGB(0, 0, 0));
  TextOutA(drawing, 0, 0, text.data(), static_cast<int>(text.size()));
  const Picture drawn(drawing, box);
  std::vector<bool> ink;
  for (int y = 0; y < size.cy; ++y) {
    for (int x = 0; x < size.cx; ++x) ink.push_back(drawn.At({x, y}) != RGB(255, 255, 255));
  }
  return ink;
}

}  // namespace

double ContrastRatio(COLORREF first, COLORREF second) {
  const double a = RelativeLuminance(first);
  const double b = RelativeLuminance(second);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

double TextContrast(const Picture& picture, const CRect& area, HFONT font, std::string_view text) {
  SIZE size{};
  const std::vector<bool> ink = InkOf(font, text, size);
  const auto firstInk = std::ranges::find(ink, true);
  // A text without ink has no colour to look for. Leaving here also keeps an empty text's width of
  // 0 from becoming a divisor.
  if (firstInk == ink.end()) return 1;
  // In a box 10 pixels wide, index 23 is x 3, y 2.
  const POINT first{static_cast<LONG>((firstInk - ink.begin()) % size.cx),
                    static_cast<LONG>((firstInk - ink.begin()) / size.cx)};

  // Where every pixel of the text has one colour, which no other pixel of its box has.
  const auto contrastAt = [&](int left, int top) -> double {
    const COLORREF colour = picture.At({left + first.x, top + first.y});
    double least = 21;
    for (int y = 0; y < size.cy; ++y) {
      for (int x = 0; x < size.cx; ++x) {
        const COLORREF pixel = picture.At({left + x, top + y});
        const bool inked = ink[y * size.cx + x];
        // 0 means that the text is not here. A real ratio is at least 1, so the caller can tell
        // the two apart.
        if (inked != (pixel == colour)) return 0;
        if (!inked) least = std::min(least, ContrastRatio(pixel, colour));
      }
    }
    return least;
  };
  for (int top = area.top; top + size.cy <= area.bottom; ++top) {
    for (int left = area.left; left + size.cx <= area.right; ++left) {
      if (const double contrast = contrastAt(left, top); contrast > 0) return contrast;
    }
  }
  return 1;
}

double TextContrast(HWND control, std::string_view text) {
  const Picture picture = PictureOf(control);
  const auto font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
  return TextContrast(picture, picture.Bounds(), font, text);
}

RadioMark RadioMarkOf(HWND radio) {
  // The system draws the mark in a square at the left, centred from top to bottom.
  const int side = 12 * GetDeviceCaps(CClientDC(nullptr), LOGPIXELSY) / 96 + 1;
  const Picture picture = PictureOf(radio);
  // At 96 dots per inch the side is 13. In a control 17 high, top is 2, so the centre is read at
  // (6, 8) and the ground at (6, 1).
  const int top = (picture.Bounds().Height() - side) / 2;
  return {picture.At({side / 2, top + side / 2}),
          picture.At({side / 2, top - 1 >= 0 ? top - 1 : 0})};
}

}  // namespace test

// How well texts and radio buttons stand out from what they are drawn on, as the pixels on the
// screen show them. For the test's own thread.
#pragma once

#include <string_view>

#include "framework/win32.h"
#include "tests/support/screen.h"

namespace test {

// What text needs against its ground to be read with ease.
constexpr double kReadableContrast = 4.5;

// The lighter colour's relative luminance to the darker's, each plus 0.05: from 1 for two equal
// colours to 21 for black and white.
[[nodiscard]] double ContrastRatio(COLORREF first, COLORREF second);

// Looks for `text` drawn on one line in `font` in one colour, within `area` of the picture, and
// answers how much that colour stands out from the nearest colour around it in the text's box. A
// text that does not show, as one in the colour of its ground, stands out by 1.
[[nodiscard]] double TextContrast(const Picture& picture, const CRect& area, HFONT font,
                                  std::string_view text);
// The same in a visible control, in its own font.
[[nodiscard]] double TextContrast(HWND control, std::string_view text);

// A classic radio button's round mark: the colour at its centre, and that of the control's ground
// beside it. A chosen one has a dot that stands out from the ground, as the default look shows it;
// an unchosen one is empty.
struct RadioMark {
  COLORREF centre = CLR_INVALID;
  COLORREF ground = CLR_INVALID;

  [[nodiscard]] bool LooksChosen() const {
    return ContrastRatio(centre, ground) >= kReadableContrast;
  }
  [[nodiscard]] bool LooksEmpty() const { return ContrastRatio(centre, ground) < 1.5; }
};
[[nodiscard]] RadioMark RadioMarkOf(HWND radio);

}  // namespace test

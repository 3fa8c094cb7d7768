/*
 * Draws gradients into an off-screen bitmap and checks single pixels or counts of a colour. The
 * same expectations hold for the system's gradient function and for the drawing that replaces it
 * when no GradientFillScope is alive. The last test checks that these scopes share the library.
 */
#include "qvavmod/gui/gradient.h"

#include <doctest/doctest.h>

#include <optional>

#include "framework/gdi.h"
#include "tests/support/screen.h"

namespace {

constexpr COLORREF kUntouched = RGB(1, 2, 3);
constexpr COLORREF kFirst = RGB(200, 0, 40);
constexpr COLORREF kSecond = RGB(0, 100, 40);
constexpr CRect kArea(0, 0, 100, 100);

// The bitmap is declared before the device context that draws on it, so it is created first and
// destroyed last.
struct Canvas {
  Canvas() { FillSolidRect(dc, kArea, kUntouched); }
  [[nodiscard]] test::Picture Look() const { return {dc, kArea}; }

  CBitmap bitmap = CreateScreenBitmap(kArea.Width(), kArea.Height());
  BitmapDC dc{bitmap.Get()};
};

}  // namespace

TEST_CASE("a gradient runs from end to end, with and without the system's function") {
  std::optional<GradientFillScope> user;
  SUBCASE("with") { user.emplace(); }
  SUBCASE("without") {}
  const Canvas down;
  const Canvas across;
  REQUIRE(DrawGradient(down.dc, kArea, kFirst, kSecond, GradientDirection::TopToBottom));
  REQUIRE(DrawGradient(across.dc, kArea, kFirst, kSecond, GradientDirection::LeftToRight));
  // Position p of 100 gets first + (second - first) * p / 100, so red at 99 is 200 - 198 = 2. The
  // second colour itself would come at 100, just outside the area.
  const std::pair<int, COLORREF> stops[] = {
      {0, kFirst}, {50, RGB(100, 50, 40)}, {99, RGB(2, 99, 40)}};
  for (const auto& stop : stops) {
    CAPTURE(stop.first);
    const auto [position, colour] = stop;
    CHECK(down.Look().Count(colour, {0, position, 100, position + 1}) == 100);
    CHECK(across.Look().Count(colour, {position, 0, position + 1, 100}) == 100);
  }
}

TEST_CASE("bands are as wide as the colours are close") {
  const Canvas canvas;
  constexpr auto kAcross = GradientDirection::LeftToRight;
  // The colours are 4 steps apart, which gives 4 bands of 25 pixels: 9, 8, 7 and 6. The end value
  // 5 is not drawn.
  DrawBandedGradient(canvas.dc, {0, 0, 100, 1}, RGB(9, 0, 0), RGB(5, 0, 0), kAcross);
  DrawBandedGradient(canvas.dc, {0, 1, 10, 2}, kFirst, kFirst, kAcross);
  DrawBandedGradient(canvas.dc, {0, 2, 1, 3}, kSecond, kFirst, kAcross);
  const test::Picture look = canvas.Look();
  for (int band = 0; band < 4; ++band) {
    CHECK(look.Count(RGB(9 - band, 0, 0), {band * 25, 0, band * 25 + 25, 1}) == 25);
  }
  // Only the area with equal colours shows kFirst, in all its 10 pixels. The area one pixel wide
  // shows neither of its two colours.
  CHECK(look.Count(kFirst) == 10);
  CHECK(look.Count(kSecond) == 0);
}

TEST_CASE("a round gradient keeps to its corners under a moved origin") {
  const Canvas canvas;
  // GDI takes clip regions in device coordinates, which ignore the viewport origin. A round clip
  // that was not shifted by 50 would lose the pixel at (85, 85).
  SetViewportOrgEx(canvas.dc, 50, 50, nullptr);
  DrawRoundGradient(canvas.dc, {0, 0, 40, 40}, {14, 14}, kFirst, kFirst,
                    GradientDirection::TopToBottom, true);
  SetViewportOrgEx(canvas.dc, 0, 0, nullptr);
  const test::Picture look = canvas.Look();
  CHECK(look.At({50, 50}) == kUntouched);
  CHECK(look.At({70, 50}) == RGB(0, 0, 0));
  CHECK(look.At({85, 85}) == kFirst);
}

TEST_CASE("the gradient library stays until its last user has gone") {
  std::optional<GradientFillScope> first(std::in_place);
  std::optional<GradientFillScope> second(std::in_place);
  first.reset();
  CHECK(GetModuleHandleA("msimg32.dll") != nullptr);
  second.reset();
  // Holds only while nothing else in the test process keeps the library loaded.
  CHECK(GetModuleHandleA("msimg32.dll") == nullptr);
}

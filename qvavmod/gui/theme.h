// The product's colours and window icons, which an optional customisation module may replace, and
// the tests for visual styles. Any thread.
#pragma once

#include <optional>

#include "framework/window.h"

// A slot is also the id of the customisation module's text for it. There are sixteen.
enum class ThemeSlot {
  DialogBackground = 1,
  Heading = 2,
  FrameGradient = 3,
  FrameBackground = 12,
  Link = 15,
};

[[nodiscard]] COLORREF GetThemeSlotColor(ThemeSlot slot);

// How far one colour stands out from the other: the lighter one's relative luminance to the darker
// one's, each plus 0.05. From 1 for equal colours to 21 for black and white.
[[nodiscard]] double ContrastRatio(COLORREF first, COLORREF second);
// `preferred` where text in it can be read on `ground`; else black or white, whichever stands out
// more. System colours of a high-contrast scheme are made for the system's grounds, not for ours.
[[nodiscard]] COLORREF ReadableOn(COLORREF ground, COLORREF preferred);
// For text on the product's own ground, the dialog background: the system's window-text colour
// where the system's window colour is like that ground, or where the text can be read there.
[[nodiscard]] COLORREF GetGroundTextColour();
// Whether what the system draws in its window colour, such as the inside of a classic radio
// button's mark, looks like the product's own ground.
[[nodiscard]] bool IsSystemWindowLikeGround();

// Reads "red, green, blue"; each number counts modulo 256.
[[nodiscard]] std::optional<COLORREF> ParseThemeColour(const CString& text);

// True when the customisation module had both the small and the big icon.
bool SetThemeWindowIcons(const Window& window);

// Colours and icons do this by themselves, at every call until it has worked. The answer is true
// either way: the module is optional.
bool LoadCustomizationModule();
[[nodiscard]] bool IsCustomizationSupported();
// Returns when no other thread is using the customisation module.
void WaitForCustomization();

[[nodiscard]] bool IsWindowsXPOrLater();
[[nodiscard]] bool IsThemed();
[[nodiscard]] bool IsAppThemedDynamic();
// A host that has not opted into visual styles gets classic controls even while `IsThemed`.
[[nodiscard]] bool IsControlThemed(const Window& control);

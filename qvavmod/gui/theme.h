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

// Making texts fit the room that they have. A label is measured on its own thread.
#pragma once

#include <functional>

#include "framework/cstring.h"
#include "framework/window.h"

// The text when it fits; else its longest start that fits with "...", of one character at least.
[[nodiscard]] CString ShortenToFit(const CString& text,
                                   const std::function<bool(const CString&)>& fits);

// In the label's font, as a static with SS_EDITCONTROL and SS_NOPREFIX wraps it.
[[nodiscard]] int MeasureWrappedHeight(const Window& label, const CString& text, int width);

// `ShortenToFit` for such a static of a few lines. The text may have any length.
[[nodiscard]] CString ShortenToLabel(const Window& label, const CString& text);

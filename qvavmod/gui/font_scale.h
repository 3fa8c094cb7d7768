// Distances that are given in pixels of the normal dialog font, whose base units are 6 by 13, as
// they are in a dialog with a larger one. For the dialog's own thread.
#pragma once

#include "framework/window.h"

[[nodiscard]] CRect ScaleToFont(const Window& dialog, const CRect& pixels);
[[nodiscard]] int ScaleWidthToFont(const Window& dialog, int pixels);
[[nodiscard]] int ScaleHeightToFont(const Window& dialog, int pixels);

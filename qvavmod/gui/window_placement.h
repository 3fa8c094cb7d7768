// Moving controls within their parent's client area, and dialogs on the screen, keeping their size.
// A function that has a result gives false when a window is missing. For the windows' own thread.
#pragma once

#include "framework/window.h"

// Mode 1 leaves the window where it is; any other puts it `gap` from the parent's right edge.
bool AlignWindowRight(const Window& window, const Window& parent, int mode, int gap);

// Only mode 1 moves. False, without moving, when there is no room to the left of `reference`.
bool PlaceWindowLeftOf(const Window& dialog, const Window& window, const Window& reference,
                       int mode, int gap);

// These do not repaint.
bool MoveWindowUp(const Window& window, int distance);
bool MoveWindowRight(const Window& window, int distance);

// Shows a dialog in the middle of the screen, above all windows that are not topmost.
void CentreOnScreenTopmost(const Window& dialog);

// Two-colour gradients: through the system's function while a dialog keeps that loaded, else in
// bands. Any thread.
#pragma once

#include "framework/window.h"

enum class GradientDirection { LeftToRight = 0, TopToBottom = 1 };

// Counted: the function stays usable until its last user has freed it.
void LoadGradientFill();
void FreeGradientFill();

// A member of each dialog that draws gradients.
class GradientFillScope {
 public:
  GradientFillScope() { LoadGradientFill(); }
  GradientFillScope(const GradientFillScope&) = delete;
  GradientFillScope& operator=(const GradientFillScope&) = delete;
  ~GradientFillScope() { FreeGradientFill(); }
};

// Whether there are colours enough.
[[nodiscard]] bool CanDrawGradient(HDC dc);
[[nodiscard]] bool CanDrawGradientOnWindow(const Window& window);

// False when nothing was drawn.
bool DrawGradient(HDC dc, const CRect& rect, COLORREF first, COLORREF second,
                  GradientDirection direction);
void DrawBandedGradient(HDC dc, const CRect& rect, COLORREF first, COLORREF second,
                        GradientDirection direction);

// The border is drawn with the context's pen, also where no gradient can be.
bool DrawRoundGradient(HDC dc, const CRect& rect, SIZE cornerEllipse, COLORREF first,
                       COLORREF second, GradientDirection direction, bool withBorder);

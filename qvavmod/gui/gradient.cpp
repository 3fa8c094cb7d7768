#include "qvavmod/gui/gradient.h"

#include <algorithm>
#include <cstdlib>

#include "framework/gdi.h"
#include "framework/library.h"
#include "framework/sync.h"

namespace {

constexpr int kLeastDepthWithGradientFill = 9;
constexpr int kLeastDepthForBands = 16;

// Also held while the function runs: a page may draw with it without being one of its users.
CCriticalSection gradientLock;
LibraryHandle gradientLibrary;
decltype(GradientFill)* gradientFunction = nullptr;
int gradientUsers = 0;

TRIVERTEX MakeVertex(int x, int y, COLORREF colour) {
  const auto scale = [](BYTE channel) { return static_cast<COLOR16>(channel << 8); };
  return {x, y, scale(GetRValue(colour)), scale(GetGValue(colour)), scale(GetBValue(colour)), 0};
}

int LargestChannelDifference(COLORREF a, COLORREF b) {
  return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                   std::abs(GetBValue(a) - GetBValue(b))});
}

COLORREF Blend(COLORREF first, COLORREF second, int position, int extent) {
  const auto blend = [&](int from, int to) {
    return (from * extent + (to - from) * position) / extent;
  };
  return RGB(blend(GetRValue(first), GetRValue(second)), blend(GetGValue(first), GetGValue(second)),
             blend(GetBValue(first), GetBValue(second)));
}

void ClipToRoundRect(HDC dc, const CRect& rect, SIZE cornerEllipse) {
  // A clipping region is in device coordinates.
  POINT corner = rect.TopLeft();
  LPtoDP(dc, &corner, 1);
  const CRgn region(CreateRoundRectRgn(corner.x, corner.y, corner.x + rect.Width() + 1,
                                       corner.y + rect.Height() + 1, cornerEllipse.cx,
                                       cornerEllipse.cy));
  ExtSelectClipRgn(dc, region.Get(), RGN_AND);
}

}  // namespace

void LoadGradientFill() {
  const ScopedLock guard(gradientLock);
  ++gradientUsers;
  if (gradientLibrary) return;
  gradientLibrary = LoadSystemLibrary("msimg32.dll");
  gradientFunction = FindFunction<decltype(GradientFill)>(gradientLibrary.Get(), "GradientFill");
  if (gradientFunction == nullptr) gradientLibrary.Reset();
}

void FreeGradientFill() {
  const ScopedLock guard(gradientLock);
  if (gradientUsers == 0 || --gradientUsers > 0) return;
  gradientFunction = nullptr;
  gradientLibrary.Reset();
}

bool CanDrawGradient(HDC dc) {
  const ScopedLock guard(gradientLock);
  return GetColourDepth(dc) >=
         (gradientFunction != nullptr ? kLeastDepthWithGradientFill : kLeastDepthForBands);
}

bool CanDrawGradientOnWindow(const Window& window) {
  return CanDrawGradient(CClientDC(window.GetSafeHwnd()));
}

bool DrawGradient(HDC dc, const CRect& rect, COLORREF first, COLORREF second,
                  GradientDirection direction) {
  const ScopedLock guard(gradientLock);
  if (!CanDrawGradient(dc)) return false;
  if (gradientFunction == nullptr) {
    DrawBandedGradient(dc, rect, first, second, direction);
    return true;
  }
  TRIVERTEX corners[] = {MakeVertex(rect.left, rect.top, first),
                         MakeVertex(rect.right, rect.bottom, second)};
  GRADIENT_RECT mesh{0, 1};
  const ULONG mode =
      direction == GradientDirection::TopToBottom ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H;
  return gradientFunction(dc, corners, std::size(corners), &mesh, 1, mode) != FALSE;
}

void DrawBandedGradient(HDC dc, const CRect& rect, COLORREF first, COLORREF second,
                        GradientDirection direction) {
  const bool vertical = direction == GradientDirection::TopToBottom;
  const int extent = vertical ? rect.Height() : rect.Width();
  if (extent < 2) return;
  const int shades = LargestChannelDifference(first, second);
  const int band = shades == 0 ? extent : std::max(1, extent / shades);
  for (int start = 0; start < extent; start += band) {
    const int end = std::min(start + band, extent);
    const CRect area = vertical ? CRect(rect.left, rect.top + start, rect.right, rect.top + end)
                                : CRect(rect.left + start, rect.top, rect.left + end, rect.bottom);
    FillSolidRect(dc, area, Blend(first, second, start, extent));
  }
}

bool DrawRoundGradient(HDC dc, const CRect& rect, SIZE cornerEllipse, COLORREF first,
                       COLORREF second, GradientDirection direction, bool withBorder) {
  bool drawn = false;
  {
    const SavedDC saved(dc);
    ClipToRoundRect(dc, rect, cornerEllipse);
    drawn = DrawGradient(dc, rect, first, second, direction);
  }
  if (withBorder) {
    const ScopedSelection hollow(dc, GetStockBrush(HOLLOW_BRUSH));
    RoundRect(dc, rect.left, rect.top, rect.right, rect.bottom, cornerEllipse.cx, cornerEllipse.cy);
  }
  return drawn;
}

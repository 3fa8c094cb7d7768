#include "qvavmod/gui/font_scale.h"

namespace {

constexpr SIZE kNormalBaseUnits{6, 13};

SIZE GetBaseUnits(const Window& dialog) {
  constexpr CRect kOneCharacter(0, 0, 4, 8);
  CRect units = kOneCharacter;
  if (MapDialogRect(dialog.GetSafeHwnd(), &units) == FALSE) return kNormalBaseUnits;
  return {units.right, units.bottom};
}

}  // namespace

CRect ScaleToFont(const Window& dialog, const CRect& pixels) {
  return {ScaleWidthToFont(dialog, pixels.left), ScaleHeightToFont(dialog, pixels.top),
          ScaleWidthToFont(dialog, pixels.right), ScaleHeightToFont(dialog, pixels.bottom)};
}

int ScaleWidthToFont(const Window& dialog, int pixels) {
  return MulDiv(pixels, GetBaseUnits(dialog).cx, kNormalBaseUnits.cx);
}

int ScaleHeightToFont(const Window& dialog, int pixels) {
  return MulDiv(pixels, GetBaseUnits(dialog).cy, kNormalBaseUnits.cy);
}

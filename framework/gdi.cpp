#include "framework/gdi.h"

#include "framework/multibyte.h"

LOGFONTA DescribeFont(HFONT font) {
  LOGFONTA description{};
  GetObjectA(font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT), sizeof description,
             &description);
  return description;
}

CFont CopyFontWithWeight(HFONT font, int weight) {
  LOGFONTA description = DescribeFont(font);
  description.lfWeight = weight;
  return CFont(CreateFontIndirectA(&description));
}

CFont CopyFontUnderlined(HFONT font) {
  LOGFONTA description = DescribeFont(font);
  description.lfUnderline = TRUE;
  return CFont(CreateFontIndirectA(&description));
}

CFont CreatePointFont(int tenthsOfPoint, std::string_view face, int weight, BYTE charset) {
  constexpr int kTenthsOfPointPerInch = 720;
  LOGFONTA description{};
  description.lfHeight =
      -MulDiv(tenthsOfPoint, GetDeviceCaps(CClientDC(nullptr), LOGPIXELSY), kTenthsOfPointPerInch);
  description.lfWeight = weight;
  description.lfCharSet = charset;
  CopyText(description.lfFaceName, sizeof description.lfFaceName, face);
  return CFont(CreateFontIndirectA(&description));
}

CBitmap CreateScreenBitmap(int width, int height) {
  return CBitmap(CreateCompatibleBitmap(CClientDC(nullptr), width, height));
}

HBRUSH GetStockBrush(int which) { return static_cast<HBRUSH>(GetStockObject(which)); }

SIZE MeasureText(HDC dc, std::string_view text) {
  SIZE size{};
  GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
  return size;
}

void FillSolidRect(HDC dc, const RECT& rect, COLORREF colour) {
  // An opaque, empty text fills without the cost of making a brush.
  const COLORREF previous = SetBkColor(dc, colour);
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rect, "", 0, nullptr);
  SetBkColor(dc, previous);
}

int GetColourDepth(HDC dc) { return GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES); }

int GetScreenDpi() { return GetDeviceCaps(CClientDC(nullptr), LOGPIXELSX); }

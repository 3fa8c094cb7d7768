#include "qvavmod/gui/caption_frame.h"

#include <algorithm>

#include "qvavmod/gui/theme.h"

namespace {

constexpr int kDefaultTenthsOfPoint = 140;

}  // namespace

CCaptionFrame::CCaptionFrame() {
  SetStyle(kDefaultCornerEllipse, kDialogFontFace, kDefaultTenthsOfPoint, COLOR_BTNTEXT,
           COLOR_BTNFACE);
}

void CCaptionFrame::SetStyle(int ellipse, const CString& face, int tenthsOfPoint, int textIndex,
                             int backgroundIndex) {
  SetStyleEx(ellipse, face, tenthsOfPoint, textIndex, backgroundIndex, GetSysColor(textIndex),
             GetSysColor(backgroundIndex), kNoGradient, gradientDirection);
}

void CCaptionFrame::SetStyleEx(int ellipse, const CString& face, int tenthsOfPoint, int textIndex,
                               int backgroundIndex, COLORREF text, COLORREF background,
                               COLORREF gradient, GradientDirection direction) {
  cornerEllipse = ellipse;
  font = CreatePointFont(tenthsOfPoint, face);
  textColourIndex = textIndex;
  backgroundColourIndex = backgroundIndex;
  explicitTextColour = text;
  explicitBackgroundColour = background;
  gradientColour = gradient;
  gradientDirection = direction;
  ApplyStyle();
}

void CCaptionFrame::SetCaption(const CString& text) {
  caption = text;
  RedrawWithBackground();
}

void CCaptionFrame::SetCaptionOffset(int x) {
  captionOffset = x;
  RedrawWithBackground();
}

void CCaptionFrame::SetFillClient(bool fill) {
  fillClient = fill;
  RedrawWithBackground();
}

void CCaptionFrame::SetFrameWidth(int width) {
  frameWidth = width;
  RefreshPens();
  RedrawWithBackground();
}

void CCaptionFrame::SetGradientHorizontal(bool horizontal) {
  gradientDirection = horizontal ? GradientDirection::LeftToRight : GradientDirection::TopToBottom;
  RedrawWithBackground();
}

void CCaptionFrame::AlignCaptionOffsetToWindow(const Window& window) {
  SetCaptionOffset(window.GetWindowRect().left - GetWindowRect().left);
}

void CCaptionFrame::AlignCaptionToWindow(const Window& list, int rowCount) {
  constexpr int kTopInset = 2;
  CRect row(LVIR_BOUNDS, 0, 0, 0);
  if (list.Send(LVM_GETITEMRECT, 0, &row) == FALSE) return;
  POINT rowCorner = row.TopLeft();
  MapWindowPoints(list.GetSafeHwnd(), GetSafeHwnd(), &rowCorner, 1);
  const int rowsBottom = rowCorner.y + rowCount * row.Height() - 1;
  bodyTopOffset = rowCorner.y + kTopInset;
  bodyBottomOffset = std::min(0, rowsBottom - GetClientRect().Height());
  RedrawWithBackground();
}

void CCaptionFrame::DrawChildBackground(HDC dc, const Window& child) const {
  const CRect place = child.GetRectIn(*this);
  if (child.GetSafeHwnd() == GetSafeHwnd() || place.Intersection(GetClientRect()) != place) return;
  FillBodyUnder(dc, child);
}

void CCaptionFrame::PaintBodyInto(HDC dc) const { FillBodyUnder(dc, Window(WindowFromDC(dc))); }

const MessageMap& CCaptionFrame::GetMessageMap() const {
  static constexpr MessageEntry kEntries[] = {
      on::Message<&CCaptionFrame::OnSysColorChange>(WM_SYSCOLORCHANGE),
  };
  static const MessageMap map{&CBackdropStatic::GetMessageMap(), kEntries};
  return map;
}

void CCaptionFrame::DrawFrame(HDC dc) {
  const SavedDC saved(dc);
  SelectObject(dc, GetStockBrush(HOLLOW_BRUSH));
  SelectObject(dc, font.Get());
  SelectObject(dc, framePen.Get());
  const CString text = CString(" ") + caption + " ";
  const SIZE textSize = MeasureText(dc, text);
  const int textTop = PlaceBody(textSize.cy);
  DrawBody(dc);
  if (caption.IsEmpty()) return;

  const int textLeft = body.left + captionOffset - MeasureText(dc, " ").cx;
  SelectObject(dc, backgroundPen.Get());
  MoveToEx(dc, textLeft, body.top, nullptr);
  LineTo(dc, textLeft + textSize.cx, body.top);
  SetTextColor(dc, frameColour);
  SetBkMode(dc, TRANSPARENT);
  TextOutA(dc, textLeft, textTop, text.GetString(), text.GetLength());
}

void CCaptionFrame::ApplyStyle() {
  bodyTopOffset = 0;
  bodyBottomOffset = 0;
  RefreshPens();
  if (Exists() && caption == kPlaceholderCaption) {
    caption = GetText();
    SetText("");
  }
}

void CCaptionFrame::RefreshPens() {
  const bool themed = gradientColour != kNoGradient && Exists() && CanDrawGradientOnWindow(*this);
  frameColour = themed ? explicitTextColour : GetSysColor(textColourIndex);
  backgroundColour = themed ? explicitBackgroundColour : GetSysColor(backgroundColourIndex);
  framePen.Reset(CreatePen(PS_SOLID, frameWidth, frameColour));
  backgroundPen.Reset(CreatePen(PS_SOLID, 1, backgroundColour));
}

void CCaptionFrame::OnSysColorChange() {
  Default();
  RefreshPens();
}

int CCaptionFrame::PlaceBody(int captionHeight) {
  const bool hasOffsets = bodyTopOffset != 0 || bodyBottomOffset != 0;
  const int topLine = hasOffsets ? bodyTopOffset : captionHeight / 2;
  body = GetClientRect();
  if (!fillClient) {
    body.top += topLine;
    body.bottom += bodyBottomOffset;
  }
  return topLine - captionHeight / 2;
}

void CCaptionFrame::DrawBody(HDC dc) const {
  if (gradientColour == kNoGradient) {
    RoundRect(dc, body.left, body.top, body.right, body.bottom, cornerEllipse, cornerEllipse);
  } else {
    DrawRoundGradient(dc, body, {cornerEllipse, cornerEllipse}, GetStartColour(), GetEndColour(),
                      gradientDirection, true);
  }
}

void CCaptionFrame::FillBodyUnder(HDC dc, const Window& window) const {
  if (body.IsEmpty() || !window.Exists()) return;
  const SavedDC saved(dc);
  const CRect client = window.GetClientRect();
  IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
  const POINT origin = GetRectIn(window).TopLeft();
  const CRect area = body.Offset(origin.x, origin.y);
  if (gradientColour == kNoGradient ||
      !DrawGradient(dc, area, GetStartColour(), GetEndColour(), gradientDirection)) {
    FillSolidRect(dc, area, backgroundColour);
  }
}

COLORREF CCaptionFrame::GetStartColour() const {
  return gradientDirection == GradientDirection::TopToBottom ? backgroundColour : gradientColour;
}

COLORREF CCaptionFrame::GetEndColour() const {
  return gradientDirection == GradientDirection::TopToBottom ? gradientColour : backgroundColour;
}

void CThemedCaptionFrame::ApplyTheme(int ellipse, const CString& face, int tenthsOfPoint) {
  SetStyleEx(ellipse, face, tenthsOfPoint, COLOR_BTNSHADOW, COLOR_WINDOW,
             GetThemeSlotColor(ThemeSlot::Heading), GetThemeSlotColor(ThemeSlot::FrameBackground),
             GetThemeSlotColor(ThemeSlot::FrameGradient), GradientDirection::TopToBottom);
}

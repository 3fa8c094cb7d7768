#include "qvavmod/gui/dialog_look.h"

#include "framework/sync.h"
#include "qvavmod/gui/theme.h"

namespace {

constexpr int kFrameCornerEllipse = 14;
constexpr int kFrameTenthsOfPoint = 90;

CCriticalSection backgroundLock;
CBrush backgroundBrush;

}  // namespace

void BindThemedFrame(CThemedCaptionFrame& frame, int controlId, const Window& dialog) {
  frame.SubclassDlgItem(controlId, dialog);
  frame.ApplyTheme(kFrameCornerEllipse, kDialogFontFace, kFrameTenthsOfPoint);
}

bool BindPicture(CBitmapStatic& picture, int controlId, const Window& dialog, int bitmapId,
                 UINT layout, const CResourceHandler* handler) {
  picture.SubclassDlgItem(controlId, dialog);
  return picture.Exists() && picture.SetBitmap(handler, bitmapId, 0, kMagentaKey, layout);
}

HBRUSH GetDialogBackgroundBrush() {
  const ScopedLock guard(backgroundLock);
  if (!backgroundBrush) {
    backgroundBrush.Reset(CreateSolidBrush(GetThemeSlotColor(ThemeSlot::DialogBackground)));
  }
  return backgroundBrush.Get();
}

HBRUSH ColourTransparent(HDC dc) {
  SetBkMode(dc, TRANSPARENT);
  return GetStockBrush(HOLLOW_BRUSH);
}

HBRUSH ColourLink(HDC dc, HFONT linkFont) {
  SelectObject(dc, linkFont);
  SetTextColor(dc, kLinkColour);
  return ColourTransparent(dc);
}

bool NeedsSystemGround(const Window& control) {
  return control.GetClass().EqualsNoCase(WC_BUTTONA) && !IsControlThemed(control) &&
         !IsSystemWindowLikeGround();
}

HBRUSH ColourSystemGround(HDC dc) {
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  SetBkMode(dc, OPAQUE);
  return GetSysColorBrush(COLOR_WINDOW);
}

bool NeedsPaintedBackground(const Window& control) {
  return control.GetClass().EqualsNoCase(WC_BUTTONA) && IsControlThemed(control);
}

HBRUSH ColourThemedDialog(HDC dc, const Window& control, UINT request, const CCaptionFrame& frame) {
  if (request == WM_CTLCOLORDLG) return GetDialogBackgroundBrush();
  if (request != WM_CTLCOLORSTATIC) return GetStockBrush(WHITE_BRUSH);
  // What `NeedsPaintedBackground` and `NeedsSystemGround` tell, with the theme asked once: each
  // question is a call to the window server, and a themed button asks for every state it paints.
  if (!control.GetClass().EqualsNoCase(WC_BUTTONA)) return ColourTransparent(dc);
  if (IsControlThemed(control)) {
    frame.DrawChildBackground(dc, control);
  } else if (!IsSystemWindowLikeGround()) {
    return ColourSystemGround(dc);
  }
  return ColourTransparent(dc);
}

void SetLabelText(const Window& label, const CString& text) {
  if (label.GetText() == text) return;
  label.SetText(text);
  if (label.IsVisible()) label.InvalidateWithBackground();
}

void SetLiveLabelText(const Window& label, const CString& text) {
  if (!label.IsVisible() || label.GetText() == text) {
    SetLabelText(label, text);
    return;
  }
  const CRect rect = label.GetClientRect();
  const CClientDC screen(label.GetSafeHwnd());
  const CBitmap picture(CreateCompatibleBitmap(screen, rect.Width(), rect.Height()));
  const MemoryDC memory(CreateCompatibleDC(screen));
  if (!picture || !memory || !CanDrawGradient(screen)) {
    SetLabelText(label, text);
    return;
  }
  // Past the static, which would draw the new text over the old at once.
  DefWindowProcA(label.GetSafeHwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.GetString()));
  const ScopedSelection selection(memory.Get(), picture.Get());
  CBackdropStatic::PaintUnder(memory.Get(), label);
  label.Send(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.Get()), PRF_CLIENT);
  BitBlt(screen, 0, 0, rect.Width(), rect.Height(), memory.Get(), 0, 0, SRCCOPY);
}

bool DrawSeparator(const DRAWITEMSTRUCT& item) {
  if ((item.itemAction & ODA_DRAWENTIRE) == 0) return false;
  CRect line = item.rcItem;
  line.bottom = line.top + 1;
  FillSolidRect(item.hDC, line, GetThemeSlotColor(ThemeSlot::Heading));
  return true;
}

/*
 * Gives a static control the keyboard behaviour of a link. Enter and Space are claimed from the
 * dialog in OnGetDlgCode, arrive in OnKeyDown and lead to Activate, which sends the parent the
 * command that a mouse click would cause. The focus mark is drawn over the finished paint, and a
 * change of focus repaints the control with its background, so that an old mark goes away.
 */
#include "qvavmod/gui/link_static.h"

#include "framework/gdi.h"
#include "qvavmod/gui/theme.h"

namespace {

// Bit 30 of a WM_KEYDOWN's flags is set when the key was already down, so a key that is held
// activates the link once.
constexpr LPARAM kRepeatedKey = 1 << 30;

bool IsActivationKey(WPARAM key) { return key == VK_RETURN || key == VK_SPACE; }

// Dotted, as the system marks the focus, but drawn over, not inverted: a transparent static
// paints again without erasing what lies under it.
void DrawDottedFrame(HDC dc, const CRect& rect, COLORREF colour) {
  // Each second pixel is set: from 0 to 5, those at 0, 2 and 4. The right and bottom edges lie
  // outside the rectangle, hence the last pixel at the edge minus 1.
  for (int x = rect.left; x < rect.right; x += 2) {
    SetPixelV(dc, x, rect.top, colour);
    SetPixelV(dc, x, rect.bottom - 1, colour);
  }
  for (int y = rect.top; y < rect.bottom; y += 2) {
    SetPixelV(dc, rect.left, y, colour);
    SetPixelV(dc, rect.right - 1, y, colour);
  }
}

}  // namespace

void CLinkStatic::SetIsLink(bool isLink) const {
  // The first argument is the style to remove, the second the one to add.
  ModifyStyle(isLink ? 0 : WS_TABSTOP, isLink ? WS_TABSTOP : 0);
}

const MessageMap& CLinkStatic::GetMessageMap() const {
  static constexpr MessageEntry kEntries[] = {
      on::Message<&CLinkStatic::OnGetDlgCode>(WM_GETDLGCODE),
      on::Message<&CLinkStatic::OnKeyDown>(WM_KEYDOWN),
      on::Message<&CLinkStatic::OnFocusChanged>(WM_SETFOCUS),
      on::Message<&CLinkStatic::OnFocusChanged>(WM_KILLFOCUS),
      on::Message<&CLinkStatic::OnPaint>(WM_PAINT),
  };
  static const MessageMap map{&CStatic::GetMessageMap(), kEntries};
  return map;
}

void CLinkStatic::PreSubclassWindow() { SetIsLink(true); }

void CLinkStatic::Activate() {
  GetParent().Send(WM_COMMAND, MAKEWPARAM(GetId(), STN_CLICKED),
                   reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

// Measures the text as it wraps in the control. This changes the context's font and perhaps its
// colours, which DrawFocusMark saves before the call and restores afterwards.
CRect CLinkStatic::GetFocusRect(HDC dc) {
  // The parent chooses the font of a link, as it does for the paint.
  SelectObject(dc, GetFont());
  GetParent().Send(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                   reinterpret_cast<LPARAM>(GetSafeHwnd()));
  const CString text = GetText();
  const CRect client = GetClientRect();
  CRect area = client;
  DrawTextA(dc, text.GetString(), text.GetLength(), &area,
            DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
  // Text that is longer than the control would put the frame outside it.
  return area.Intersection(client);
}

void CLinkStatic::DrawFocusMark(HDC dc) {
  if (GetFocus() != GetSafeHwnd()) return;
  const SavedDC saved(dc);
  const CRect mark = GetFocusRect(dc);
  if (!mark.IsEmpty()) DrawDottedFrame(dc, mark, GetGroundTextColour());
}

// Enter would otherwise press the dialog's default button.
LRESULT CLinkStatic::OnGetDlgCode(WPARAM /*wParam*/, LPARAM lParam) {
  const auto* message = reinterpret_cast<const MSG*>(lParam);
  // The message is null when the dialog asks in general and not about a certain key. Other keys,
  // such as Tab, keep the system's answer.
  const bool wanted =
      message != nullptr && message->message == WM_KEYDOWN && IsActivationKey(message->wParam);
  return Default() | (wanted ? DLGC_WANTMESSAGE : 0);
}

void CLinkStatic::OnKeyDown(WPARAM key, LPARAM flags) {
  if (IsActivationKey(key) && (flags & kRepeatedKey) == 0) Activate();
}

LRESULT CLinkStatic::OnFocusChanged() {
  const LRESULT answer = Default();
  InvalidateWithBackground();
  return answer;
}

void CLinkStatic::OnPaint() {
  Default();
  // Default has ended its own paint by now, so the mark needs a context of its own.
  const CClientDC dc(GetSafeHwnd());
  DrawFocusMark(dc);
}

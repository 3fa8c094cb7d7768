/*
 * Draws text with links on a static control and has the shell open them. Painting also decides
 * what can be clicked: DrawItems stores the rectangle of a link in its item, and the hit test, the
 * cursor, the focus mark and the keyboard read it from there. The mouse and the keys both end in
 * OnClicked, the keys by way of the WM_COMMAND that Activate sends. What lies under the control is
 * kept as a bitmap until the control moves, changes its size or gets a new text through SetItems.
 */
#include "qvavmod/gui/link_list.h"

#include <algorithm>

#include "qvavmod/gui/backdrop.h"
#include "qvavmod/gui/cursors.h"
#include "qvavmod/gui/dialog_look.h"
#include "qvavmod/gui/theme.h"
#include "qvavmod/system/shell.h"

namespace {

int GetLineHeight(HDC dc) {
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  return metrics.tmHeight + metrics.tmExternalLeading;
}

// In the font that the context has when they are used.
TextMeasures GetMeasures(HDC dc) {
  return {[dc](std::string_view text) { return MeasureText(dc, text).cx; }, GetLineHeight(dc)};
}

// In the context's font. False for a run that starts below the control, which is not drawn.
bool DrawWrappedText(HDC dc, const TextRun& run, const CRect& client, COLORREF colour) {
  if (run.rect.top >= client.bottom) return false;
  SetTextColor(dc, colour);
  TextOutA(dc, run.rect.left, run.rect.top, run.text.GetString(), run.text.GetLength());
  return true;
}

struct Alignment {
  UINT format;
  int left;
  int right;
};

// Gives the DrawTextA flag for the static's style and the span that the text then covers, which
// becomes the hit rectangle. Centred, a text of 60 in a room of 200 spans 70 to 130. A text wider
// than the room gives edges outside it: 250 aligned right in 200 starts at -50.
Alignment Align(DWORD style, int textWidth, int room) {
  switch (style & SS_TYPEMASK) {
    case SS_RIGHT: return {DT_RIGHT, room - textWidth, room};
    case SS_CENTER: return {DT_CENTER, room / 2 - textWidth / 2, room / 2 + textWidth / 2};
    default: return {DT_LEFT, 0, textWidth};
  }
}

}  // namespace

bool CLinkList::AddItem(const CString& text, const CString& marker, const CString& target,
                        const CString& parameters) {
  // The hit rectangle starts empty, so the item cannot be hit or opened by a key until a paint has
  // placed it.
  items.push_back({text, target, marker, parameters, {}});
  return true;
}

bool CLinkList::SetItem(int index, const CString& text, const CString& target,
                        const CString& parameters) {
  if (index < 0 || index >= std::ssize(items)) return false;
  // The marker stays as AddItem set it, so the new words take the same place in the title.
  LinkItem& item = items[static_cast<size_t>(index)];
  item.text = text;
  item.target = target;
  item.parameters = parameters;
  RedrawWithBackground();
  return true;
}

bool CLinkList::SetItems(const CString& text, const CString& target, const CString& parameters) {
  SetTitle(text);
  if (items.empty()) items.emplace_back();
  // Replaces the first item whole, with an empty hit rectangle that the repaint fills again.
  // Further items stay in the list.
  items.front() = {{}, target, {}, parameters, {}};
  background.Reset();
  RedrawWithBackground();
  return true;
}

void CLinkList::DrawItems(HDC dc) {
  if (items.empty()) return;
  // Declared before the saved context and so destroyed after it: the context has its old font back
  // before this one goes.
  const CFont underlined = CopyFontUnderlined(GetFont());
  const SavedDC saved(dc);
  SelectObject(dc, underlined.Get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, IsEnabled() ? GetThemeSlotColor(ThemeSlot::Link) : GetSysColor(COLOR_GRAYTEXT));
  CRect client = GetClientRect();
  // Measured after the underlined font is selected, as the width depends on the context's font.
  const Alignment alignment = Align(GetStyle(), MeasureText(dc, title).cx, client.Width());
  items.front().hitRect = {alignment.left, 0, alignment.right, GetLineHeight(dc)};
  DrawTextA(dc, title.GetString(), title.GetLength(), &client,
            alignment.format | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}

int CLinkList::HitTest() const {
  POINT pointer{};
  // Takes the pointer's position at the time of the call, not the one of a message. If it cannot
  // be had, no item counts as hit.
  if (GetCursorPos(&pointer) == FALSE || ScreenToClient(GetSafeHwnd(), &pointer) == FALSE) {
    return kNoItem;
  }
  const auto found = std::ranges::find_if(
      items, [pointer](const LinkItem& item) { return item.hitRect.Contains(pointer); });
  return found != items.end() ? found - items.begin() : kNoItem;
}

const MessageMap& CLinkList::GetMessageMap() const {
  static constexpr MessageEntry kEntries[] = {
      on::Message<&CLinkList::OnPaint>(WM_PAINT),
      on::EraseBackground<&CLinkList::OnEraseBackground>(),
      on::Message<&CLinkList::OnPlaceChanged>(WM_MOVE),
      on::Message<&CLinkList::OnPlaceChanged>(WM_SIZE),
      on::Message<&CLinkList::OnSystemDrawing>(WM_SETTEXT),
      on::Message<&CLinkList::OnSystemDrawing>(WM_ENABLE),
      on::Message<&CLinkList::OnSystemDrawing>(WM_UPDATEUISTATE),
      on::SetCursor<&CLinkList::OnSetCursor>(),
      on::ReflectedCtlColor<&CLinkList::OnColour>(),
      on::ReflectedCommand<&CLinkList::OnClicked>(STN_CLICKED),
  };
  static const MessageMap map{&CLinkStatic::GetMessageMap(), kEntries};
  return map;
}

void CLinkList::Activate() {
  const int index = FindDrawnItem();
  if (index == kNoItem) return;
  // The parent reflects the command back to OnClicked before the base method returns, since the
  // message is sent and not posted. The index has to be set for just that time: left behind, it
  // would win over the pointer at the next mouse click.
  keyedItem = index;
  CLinkStatic::Activate();
  keyedItem.reset();
}

CRect CLinkList::GetFocusRect(HDC /*dc*/) {
  const int index = FindDrawnItem();
  if (index == kNoItem) return {};
  // The hit rectangle can reach beyond the control when the text is too wide, and the mark must
  // stay inside.
  return items[static_cast<size_t>(index)].hitRect.Intersection(GetClientRect());
}

// An empty hit rectangle means that the item is not drawn. The order is that of the list, not the
// place on the screen.
int CLinkList::FindDrawnItem() const {
  const auto found =
      std::ranges::find_if(items, [](const LinkItem& item) { return !item.hitRect.IsEmpty(); });
  return found != items.end() ? static_cast<int>(found - items.begin()) : kNoItem;
}

void CLinkList::OnPaint() {
  const CPaintDC dc(GetSafeHwnd());
  // A static shares its parent's context, which does not end where the control does.
  const SavedDC saved(dc);
  const CRect client = GetClientRect();
  IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
  // The items come first, because the focus mark reads the hit rectangles that this call stores.
  DrawItems(dc);
  DrawFocusMark(dc);
}

bool CLinkList::OnEraseBackground(HDC dc) {
  const CRect client = GetClientRect();
  // The ground is painted once for the present place and size, and later erasures copy it.
  if (!background) {
    background = CreateScreenBitmap(client.Width(), client.Height());
    CBackdropStatic::PaintUnder(BitmapDC(background.Get()), *this);
  }
  BitBlt(dc, 0, 0, client.Width(), client.Height(), BitmapDC(background.Get()), 0, 0, SRCCOPY);
  return true;
}

void CLinkList::OnPlaceChanged() {
  // A move puts the control over another part of the backdrop, and a new size needs a bitmap of
  // that size.
  background.Reset();
  Invalidate();
}

// For these messages the system's control draws its window text, without a WM_PAINT.
LRESULT CLinkList::OnSystemDrawing() {
  // The system's control draws first, so that the paint asked for next covers what it drew.
  const LRESULT answer = Default();
  Invalidate();
  return answer;
}

bool CLinkList::OnSetCursor() { return HitTest() != kNoItem && ShowHandCursor(); }

HBRUSH CLinkList::OnColour(HDC dc, Window /*control*/, UINT /*request*/) {
  return ColourTransparent(dc);
}

bool CLinkList::OnClicked() {
  // An item opened by a key goes before the pointer, which may rest on another link or on none.
  const int index = keyedItem.value_or(HitTest());
  // True ends the click here: beside the links, the parent hears nothing of it.
  if (index == kNoItem) return true;
  // A copy: the shell may dispatch messages, and with them changes to the items.
  const LinkItem item = items[static_cast<size_t>(index)];
  if (item.target.IsEmpty()) return false;
  OpenWithShell(item.target, {.parameters = item.parameters});
  return true;
}

void CWrappingLinkList::DrawItems(HDC dc) {
  const CFont underlined = CopyFontUnderlined(GetFont());
  const SavedDC saved(dc);
  // The plain font is selected for the layout, which measures through this context. The loop then
  // selects a font for each run.
  SelectObject(dc, GetFont());
  SetBkMode(dc, TRANSPARENT);
  const CRect client = GetClientRect();
  const COLORREF linkColour = GetThemeSlotColor(ThemeSlot::Link);
  // The list lies on the product's ground, where the system's text colour may not show.
  const COLORREF plainColour = GetGroundTextColour();
  // Cleared first, so that a link which no longer fits or has lost its marker cannot be hit at its
  // old place.
  for (LinkItem& item : items) item.hitRect = {};

  for (const TextRun& run : LayOutLinks(title, items, client.Width(), GetMeasures(dc))) {
    const ScopedSelection font(dc, run.item ? underlined.Get() : GetFont());
    const COLORREF colour = run.item ? linkColour : plainColour;
    // The runs go from top to bottom, so the first one below the control ends the drawing. The
    // links after it keep an empty hit rectangle.
    if (!DrawWrappedText(dc, run, client, colour)) break;
    if (run.item) items[*run.item].hitRect = run.rect;
  }
}

// Uses the same layout and font as DrawItems, so that the height agrees with what is painted. The
// bottom of the last run is the whole height: three lines of 16 give 48. A title without runs
// gives 0.
int CWrappingLinkList::MeasureHeight(int width) const {
  const CClientDC dc(GetSafeHwnd());
  const ScopedSelection font(dc, GetFont());
  const std::vector<TextRun> runs = LayOutLinks(title, items, width, GetMeasures(dc));
  return runs.empty() ? 0 : runs.back().rect.bottom;
}

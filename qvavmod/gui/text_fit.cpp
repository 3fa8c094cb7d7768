#include "qvavmod/gui/text_fit.h"

#include "framework/gdi.h"
#include "framework/multibyte.h"

namespace {

constexpr char kEllipsis[] = "...";
constexpr size_t kMoreThanAnyLabelHolds = 512;

}  // namespace

CString ShortenToFit(const CString& text, const std::function<bool(const CString&)>& fits) {
  if (text.IsEmpty() || fits(text)) return text;
  std::string_view start = text;
  while (start.size() > CharacterSize(text, 0) && !fits(CString(start) + kEllipsis)) {
    start = CutToBytes(start, start.size() - 1);
  }
  return CString(start) + kEllipsis;
}

int MeasureWrappedHeight(const Window& label, const CString& text, int width) {
  const CClientDC dc(label.GetSafeHwnd());
  const ScopedSelection font(dc, label.GetFont());
  CRect rect(0, 0, width, 0);
  return DrawTextA(dc, text.GetString(), text.GetLength(), &rect,
                   DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_EXPANDTABS | DT_NOPREFIX);
}

CString ShortenToLabel(const Window& label, const CString& text) {
  const CRect room = label.GetClientRect();
  return ShortenToFit(CString(CutToBytes(text, kMoreThanAnyLabelHolds)), [&](const CString& part) {
    return MeasureWrappedHeight(label, part, room.Width()) <= room.Height();
  });
}

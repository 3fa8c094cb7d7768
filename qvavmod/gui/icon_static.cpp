#include "qvavmod/gui/icon_static.h"

#include "framework/gdi.h"

HICON CIconStatic::SetIcon(HICON icon, WPARAM type) {
  iconType = type;
  const LRESULT previous = Send(WM_SETICON, type, icon);
  InvalidateWithBackground();
  return reinterpret_cast<HICON>(previous);
}

const MessageMap& CIconStatic::GetMessageMap() const {
  static constexpr MessageEntry kEntries[] = {
      on::Message<&CIconStatic::OnPaint>(WM_PAINT),
  };
  static const MessageMap map{&CStatic::GetMessageMap(), kEntries};
  return map;
}

void CIconStatic::OnPaint() {
  const CPaintDC dc(GetSafeHwnd());
  HICON icon = reinterpret_cast<HICON>(Send(WM_GETICON, iconType));
  // No width and height stand for the icon's own.
  if (icon != nullptr) DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
}

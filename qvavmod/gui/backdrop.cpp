#include "qvavmod/gui/backdrop.h"

#include "framework/gdi.h"

void CBackdropStatic::SetExcludedWindow(const Window& window) {
  excludedRect = window.GetRectIn(*this);
  RedrawWithBackground();
}

void CBackdropStatic::PaintUnder(HDC dc, const Window& control) {
  const Window parent = control.GetParent();
  const auto paintAs = [&](const Window& window, const auto& paint) {
    const SavedDC saved(dc);
    const POINT origin = control.GetRectIn(window).TopLeft();
    OffsetViewportOrgEx(dc, -origin.x, -origin.y, nullptr);
    paint();
  };
  paintAs(parent, [&] { parent.Send(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc)); });
  for (HWND sibling = GetWindow(control.GetSafeHwnd(), GW_HWNDFIRST);
       sibling != nullptr && sibling != control.GetSafeHwnd();
       sibling = GetWindow(sibling, GW_HWNDNEXT)) {
    auto* backdrop = dynamic_cast<CBackdropStatic*>(FromHandlePermanent(sibling));
    if (backdrop == nullptr || !backdrop->IsShown()) continue;
    paintAs(*backdrop, [&] { backdrop->PaintClipped(dc); });
  }
}

const MessageMap& CBackdropStatic::GetMessageMap() const {
  static constexpr MessageEntry kEntries[] = {
      on::Message<&CBackdropStatic::OnPaint>(WM_PAINT),
      on::Message<&CBackdropStatic::OnSystemDrawing>(WM_SETTEXT),
      on::Message<&CBackdropStatic::OnSystemDrawing>(WM_ENABLE),
      on::Message<&CBackdropStatic::OnSystemDrawing>(WM_UPDATEUISTATE),
      on::Message<&CBackdropStatic::OnSystemDrawing>(WM_SETFOCUS),
      on::Message<&CBackdropStatic::OnSystemDrawing>(WM_KILLFOCUS),
  };
  static const MessageMap map{&CStatic::GetMessageMap(), kEntries};
  return map;
}

void CBackdropStatic::PaintClipped(HDC dc) {
  const SavedDC saved(dc);
  const CRect client = GetClientRect();
  IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
  if (!excludedRect.IsEmpty()) {
    ExcludeClipRect(dc, excludedRect.left, excludedRect.top, excludedRect.right,
                    excludedRect.bottom);
  }
  Paint(dc);
}

void CBackdropStatic::OnPaint() { PaintClipped(CPaintDC(GetSafeHwnd())); }

// For these messages the system's control draws its own look, without a WM_PAINT.
LRESULT CBackdropStatic::OnSystemDrawing() {
  const LRESULT answer = Default();
  InvalidateWithBackground();
  return answer;
}

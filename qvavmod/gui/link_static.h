// A static that is a link: a tab stop with a focus mark, which Enter or Space clicks as the mouse
// does. The click reaches the parent as STN_CLICKED, so the control needs the style SS_NOTIFY. It
// belongs to the thread of its dialog.
#pragma once

#include "framework/controls.h"
#include "framework/geometry.h"

class CLinkStatic : public CStatic {
 public:
  // A static that is a link only at times, as a path that names no folder, is then no tab stop.
  void SetIsLink(bool isLink) const;

 protected:
  [[nodiscard]] const MessageMap& GetMessageMap() const override;
  void PreSubclassWindow() override;

  // What Enter and Space do.
  virtual void Activate();
  // Where the mark goes while the control has the focus; empty for none.
  [[nodiscard]] virtual CRect GetFocusRect(HDC dc);

  // When the control has the focus.
  void DrawFocusMark(HDC dc);

 private:
  LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
  void OnKeyDown(WPARAM key, LPARAM flags);
  LRESULT OnFocusChanged();
  void OnPaint();
};

// What frames and pictures have in common: other controls lie on them, and are transparent. In the
// template a backdrop comes before those controls. It belongs to the thread of its dialog.
#pragma once

#include "framework/controls.h"

class CBackdropStatic : public CStatic {
 public:
  // Painting leaves alone the place where that window is now. An empty `Window` stands for none.
  void SetExcludedWindow(const Window& window);

  // Paints what lies under `control`, in its coordinates: its parent's background and the backdrops
  // on that. Nothing is read from the screen, so the control may be covered or not yet shown.
  static void PaintUnder(HDC dc, const Window& control);

 protected:
  [[nodiscard]] const MessageMap& GetMessageMap() const override;

  virtual void Paint(HDC dc) = 0;

 private:
  void PaintClipped(HDC dc);
  void OnPaint();
  LRESULT OnSystemDrawing();

  CRect excludedRect;
};

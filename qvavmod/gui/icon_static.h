// A static that draws its window's own icon, unscaled. It belongs to the thread of its dialog.
#pragma once

#include "framework/controls.h"

class CIconStatic : public CStatic {
 public:
  // `type` is ICON_SMALL or ICON_BIG. Gives the previous icon; the caller owns both.
  HICON SetIcon(HICON icon, WPARAM type);

 protected:
  [[nodiscard]] const MessageMap& GetMessageMap() const override;

 private:
  void OnPaint();

  WPARAM iconType = ICON_BIG;
};

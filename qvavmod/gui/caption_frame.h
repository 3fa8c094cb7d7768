// A rounded frame with a caption set into its top edge, plain or filled with a gradient. It takes
// over a group box or a static, and belongs to the thread of its dialog.
#pragma once

#include "framework/gdi.h"
#include "qvavmod/gui/backdrop.h"
#include "qvavmod/gui/gradient.h"
#include "qvavmod/system/fonts.h"

class CCaptionFrame : public CBackdropStatic {
 public:
  static constexpr COLORREF kNoGradient = CLR_INVALID;

  CCaptionFrame();

  // The indexes name system colours, which apply when there is no gradient or the display cannot
  // show one. A frame that was given no caption takes over its window's text.
  void SetStyle(int ellipse, const CString& face, int tenthsOfPoint, int textIndex,
                int backgroundIndex);
  void SetStyleEx(int ellipse, const CString& face, int tenthsOfPoint, int textIndex,
                  int backgroundIndex, COLORREF text, COLORREF background, COLORREF gradient,
                  GradientDirection direction);

  void SetCaption(const CString& text);
  // From the body's left edge to the caption's first letter.
  void SetCaptionOffset(int x);
  void SetFillClient(bool fill);
  void SetFrameWidth(int width);
  void SetGradientHorizontal(bool horizontal);
  void AlignCaptionOffsetToWindow(const Window& window);
  // Puts the body around the first rows of a list view.
  void AlignCaptionToWindow(const Window& list, int rowCount);

  // Both paint the body into another window's context, and nothing before the frame's first paint.
  // A child must lie wholly inside the frame.
  void DrawChildBackground(HDC dc, const Window& child) const;
  void PaintBodyInto(HDC dc) const;

 protected:
  [[nodiscard]] const MessageMap& GetMessageMap() const override;

  virtual void DrawFrame(HDC dc);

 private:
  void Paint(HDC dc) override { DrawFrame(dc); }
  void ApplyStyle();
  void RefreshPens();
  void OnSysColorChange();

  // Sets `body` and gives the top of the caption.
  int PlaceBody(int captionHeight);
  void DrawBody(HDC dc) const;
  void FillBodyUnder(HDC dc, const Window& window) const;
  [[nodiscard]] COLORREF GetStartColour() const;
  [[nodiscard]] COLORREF GetEndColour() const;

  static constexpr const char* kPlaceholderCaption = ">";
  static constexpr int kDefaultCornerEllipse = 18;

  CString caption = kPlaceholderCaption;
  CFont font;
  CPen framePen;
  CPen backgroundPen;
  int textColourIndex = COLOR_BTNTEXT;
  int backgroundColourIndex = COLOR_BTNFACE;
  COLORREF frameColour = 0;
  COLORREF backgroundColour = 0;
  COLORREF explicitTextColour = 0;
  COLORREF explicitBackgroundColour = 0;
  COLORREF gradientColour = kNoGradient;
  GradientDirection gradientDirection = GradientDirection::TopToBottom;
  int cornerEllipse = kDefaultCornerEllipse;
  int captionOffset = 0;
  int bodyTopOffset = 0;
  int bodyBottomOffset = 0;
  CRect body;
  bool fillClient = false;
  int frameWidth = 1;
};

class CThemedCaptionFrame : public CCaptionFrame {
 public:
  // `SetStyleEx` with the theme's colours.
  void ApplyTheme(int ellipse, const CString& face, int tenthsOfPoint);
};

// What the product's dialogs and pages do alike to look as one. Each function is for the thread of
// the dialog that it is given. A dialog with a frame also has a `GradientFillScope`.
#pragma once

#include "qvavmod/gui/bitmap_static.h"
#include "qvavmod/gui/caption_frame.h"

constexpr COLORREF kLinkColour = RGB(0, 0, 200);

// Binds the control and gives it the standard style.
void BindThemedFrame(CThemedCaptionFrame& frame, int controlId, const Window& dialog);

// Binds the control and shows one bitmap, with magenta as its key colour.
bool BindPicture(CBitmapStatic& picture, int controlId, const Window& dialog, int bitmapId,
                 UINT layout, const CResourceHandler* handler = nullptr);

// One brush for all threads, which lasts until the module is unloaded.
[[nodiscard]] HBRUSH GetDialogBackgroundBrush();

// Answers to WM_CTLCOLORSTATIC. Change a transparent label's text with `SetLabelText`.
[[nodiscard]] HBRUSH ColourTransparent(HDC dc);
[[nodiscard]] HBRUSH ColourLink(HDC dc, HFONT linkFont);

// A radio button or check box that is drawn with visual styles is not transparent by itself: a
// frame or picture has to paint its background.
[[nodiscard]] bool NeedsPaintedBackground(const Window& control);

// A classic radio button or check box draws the inside of its mark in the system's window colour.
// Where that is not like the product's ground, as in a high-contrast scheme, an empty mark on that
// ground would look filled and a chosen one empty: the control needs the system's ground instead.
[[nodiscard]] bool NeedsSystemGround(const Window& control);
// The system's window colours, opaque.
[[nodiscard]] HBRUSH ColourSystemGround(HDC dc);

// The standard answer to any colour request: the background brush for the dialog, transparency for
// statics and for the radio buttons on `frame` (or the system's ground for them), and white for the
// rest.
[[nodiscard]] HBRUSH ColourThemedDialog(HDC dc, const Window& control, UINT request,
                                        const CCaptionFrame& frame);

// Leaves nothing of the old text under the new, and does nothing when they are the same.
void SetLabelText(const Window& label, const CString& text);
// The same without flicker, for a static that changes often and lies on backdrops alone.
void SetLiveLabelText(const Window& label, const CString& text);

// For an owner-drawn static: a line along its top. False when the item is not to be drawn whole.
bool DrawSeparator(const DRAWITEMSTRUCT& item);

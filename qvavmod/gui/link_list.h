// Statics whose text holds links, which the shell opens, by the mouse or by the keyboard. The
// control needs the style SS_NOTIFY, and belongs to the thread of its dialog.
#pragma once

#include <optional>
#include <vector>

#include "framework/controls.h"
#include "framework/gdi.h"
#include "qvavmod/gui/link_layout.h"
#include "qvavmod/gui/link_static.h"

// The whole title is one link, on one line: that of the first item. Enter and Space open the first
// link that is drawn.
class CLinkList : public CLinkStatic {
 public:
  static constexpr int kNoItem = -1;

  // Both show at the next paint.
  void SetTitle(const CString& text) { title = text; }
  bool AddItem(const CString& text, const CString& marker, const CString& target,
               const CString& parameters);

  // Both repaint at once.
  bool SetItem(int index, const CString& text, const CString& target, const CString& parameters);
  bool SetItems(const CString& text, const CString& target, const CString& parameters);

  virtual void ClearItems() { items.clear(); }
  virtual void DrawItems(HDC dc);

  // The item under the mouse pointer.
  [[nodiscard]] int HitTest() const;

 protected:
  [[nodiscard]] const MessageMap& GetMessageMap() const override;
  void Activate() override;
  [[nodiscard]] CRect GetFocusRect(HDC dc) override;

  CString title;
  std::vector<LinkItem> items;

 private:
  void OnPaint();
  bool OnEraseBackground(HDC dc);
  void OnPlaceChanged();
  LRESULT OnSystemDrawing();
  bool OnSetCursor();
  HBRUSH OnColour(HDC dc, Window control, UINT request);
  bool OnClicked();

  [[nodiscard]] int FindDrawnItem() const;

  CBitmap background;
  // The item that a key opens, while it does.
  std::optional<int> keyedItem;
};

// The title is wrapped at blanks, with each item's words as a link in the place of its marker.
class CWrappingLinkList : public CLinkList {
 public:
  void DrawItems(HDC dc) override;

  // The height that shows all of the title in a control of that width.
  [[nodiscard]] int MeasureHeight(int width) const;
};

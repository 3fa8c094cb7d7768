// The control that shows the dialogs' pictures. Pixels of the key colour let through whatever lies
// under it. It belongs to the thread of its dialog.
#pragma once

#include "framework/gdi.h"
#include "qvavmod/gui/backdrop.h"
#include "qvavmod/gui/dib_bitmap.h"

constexpr COLORREF kMagentaKey = RGB(255, 0, 255);

// Layout flags. Left and top are also the placement without any flag.
constexpr UINT kPictureLeft = 1;
constexpr UINT kPictureRight = 2;
constexpr UINT kPictureTop = 4;
constexpr UINT kPictureBottom = 8;
constexpr UINT kPictureCentreX = 16;
constexpr UINT kPictureCentreY = 32;
constexpr UINT kPictureStretch = 64;

struct PicturePlacement {
  CRect source;
  CRect destination;
};

// A bitmap that is too large for the area shows its middle part, unless it is stretched.
[[nodiscard]] PicturePlacement PlacePicture(SIZE bitmap, SIZE area, UINT layout);

class CBitmapStatic : public CBackdropStatic {
 public:
  // Null stands for the module's own bitmaps. A handler must outlive the control: declare it first.
  void SetResourceHandler(const CResourceHandler* handler) { resourceHandler = handler; }

  // The large set is for screens of more than 96 pixels to the inch. A second set takes effect at
  // the next change of size.
  bool SetBitmaps(const BitmapIds& normal, const BitmapIds& large, COLORREF key, UINT layout);
  bool SetBitmapsWithHandler(const CResourceHandler* handler, const BitmapIds& normal,
                             const BitmapIds& large, COLORREF key, UINT layout);
  bool SetBitmap(int id, int largeId, COLORREF key, UINT layout);
  bool SetBitmap(const CResourceHandler* handler, int id, int largeId, COLORREF key, UINT layout);
  bool SetBitmapFiles(const BitmapFiles& normal, const BitmapFiles& large, COLORREF key,
                      UINT layout);

  // Makes the picture a link; an empty address makes it a plain picture again.
  void SetUrl(const CString& address);

  // Paints the picture under the part of `child` that overlaps it. Key pixels get the colour of the
  // dialogs' background.
  void DrawChildBackground(HDC dc, const Window& child);

  UINT RealizePalette(HDC dc, bool asBackground);
  bool GetBitmapSize(int& width, int& height) const;
  [[nodiscard]] HPALETTE GetPalette() const { return bitmap.GetPalette(); }

 protected:
  [[nodiscard]] const MessageMap& GetMessageMap() const override;

 private:
  void Paint(HDC dc) override;
  bool LayoutBitmap();
  bool LoadSuitableSet();
  void ReloadBitmap();
  void DropComposites();
  [[nodiscard]] CBitmap ComposeOver(COLORREF background) const;
  void ComposeTransparent(HDC dc) const;

  void OnSizeOrDisplayChange();
  void OnSysColorChange();
  bool OnSetCursor();
  bool OnClicked();

  const CResourceHandler* resourceHandler = nullptr;
  bool fileMode = false;
  BitmapIds normalIds;
  BitmapIds largeIds;
  BitmapFiles normalFiles;
  BitmapFiles largeFiles;
  COLORREF keyColour = kMagentaKey;
  CDibBitmap bitmap;
  CRect layoutRect;
  PicturePlacement placement;
  UINT layoutFlags = kPictureCentreX | kPictureCentreY;
  CString url;

  // Each is made when it is first needed.
  CBitmap whiteComposite;
  CBitmap blackComposite;
  CBitmap childSnapshot;
};

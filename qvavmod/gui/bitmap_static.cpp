#include "qvavmod/gui/bitmap_static.h"

#include "qvavmod/gui/cursors.h"
#include "qvavmod/gui/theme.h"
#include "qvavmod/system/shell.h"

namespace {

constexpr int kLeastDpiForLargeSet = 97;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

struct AxisPlacement {
  int source;
  int destination;
  int length;
};

AxisPlacement PlaceOnAxis(int length, int room, bool atEnd, bool centred) {
  if (length >= room) return {(length - room) / 2, 0, room};
  const int spare = room - length;
  if (atEnd) return {0, spare, length};
  return {0, centred ? spare / 2 : 0, length};
}

UINT UsePalette(HDC dc, HPALETTE palette, bool asBackground = true) {
  if (palette == nullptr) return 0;
  SelectPalette(dc, palette, asBackground ? TRUE : FALSE);
  return RealizePalette(dc);
}

}  // namespace

PicturePlacement PlacePicture(SIZE bitmap, SIZE area, UINT layout) {
  const auto has = [layout](UINT flag) { return (layout & flag) != 0; };
  if (has(kPictureStretch)) return {{0, 0, bitmap.cx, bitmap.cy}, {0, 0, area.cx, area.cy}};
  const AxisPlacement x = PlaceOnAxis(bitmap.cx, area.cx, has(kPictureRight), has(kPictureCentreX));
  const AxisPlacement y =
      PlaceOnAxis(bitmap.cy, area.cy, has(kPictureBottom), has(kPictureCentreY));
  const CRect shown(0, 0, x.length, y.length);
  return {shown.Offset(x.source, y.source), shown.Offset(x.destination, y.destination)};
}

bool CBitmapStatic::SetBitmaps(const BitmapIds& normal, const BitmapIds& large, COLORREF key,
                               UINT layout) {
  fileMode = false;
  normalIds = normal;
  largeIds = large;
  keyColour = key;
  layoutFlags = layout;
  return LayoutBitmap();
}

bool CBitmapStatic::SetBitmapsWithHandler(const CResourceHandler* handler, const BitmapIds& normal,
                                          const BitmapIds& large, COLORREF key, UINT layout) {
  SetResourceHandler(handler);
  return SetBitmaps(normal, large, key, layout);
}

bool CBitmapStatic::SetBitmap(int id, int largeId, COLORREF key, UINT layout) {
  return SetBitmap(nullptr, id, largeId, key, layout);
}

bool CBitmapStatic::SetBitmap(const CResourceHandler* handler, int id, int largeId, COLORREF key,
                              UINT layout) {
  return SetBitmapsWithHandler(handler, {.at8Bits = id}, {.at8Bits = largeId}, key, layout);
}

bool CBitmapStatic::SetBitmapFiles(const BitmapFiles& normal, const BitmapFiles& large,
                                   COLORREF key, UINT layout) {
  fileMode = true;
  normalFiles = normal;
  largeFiles = large;
  keyColour = key;
  layoutFlags = layout;
  return LayoutBitmap();
}

void CBitmapStatic::SetUrl(const CString& address) {
  ModifyStyle(0, SS_NOTIFY);
  url = address;
}

void CBitmapStatic::DrawChildBackground(HDC dc, const Window& child) {
  if (child.GetSafeHwnd() == GetSafeHwnd() || !LayoutBitmap()) return;
  if (!childSnapshot) childSnapshot = ComposeOver(GetThemeSlotColor(ThemeSlot::DialogBackground));
  const POINT origin = GetRectIn(child).TopLeft();
  const CRect overlap = layoutRect.Offset(origin.x, origin.y).Intersection(child.GetClientRect());
  BitBlt(dc, overlap.left, overlap.top, overlap.Width(), overlap.Height(),
         BitmapDC(childSnapshot.Get()), overlap.left - origin.x, overlap.top - origin.y, SRCCOPY);
}

UINT CBitmapStatic::RealizePalette(HDC dc, bool asBackground) {
  const SavedDC saved(dc);
  DropComposites();
  return UsePalette(dc, GetPalette(), asBackground);
}

bool CBitmapStatic::GetBitmapSize(int& width, int& height) const {
  if (bitmap.GetHandle() == nullptr) return false;
  width = bitmap.GetSize().cx;
  height = bitmap.GetSize().cy;
  return true;
}

const MessageMap& CBitmapStatic::GetMessageMap() const {
  static constexpr MessageEntry kEntries[] = {
      on::Message<&CBitmapStatic::OnSizeOrDisplayChange>(WM_SIZE),
      on::Message<&CBitmapStatic::OnSizeOrDisplayChange>(WM_DISPLAYCHANGE),
      on::Message<&CBitmapStatic::OnSysColorChange>(WM_SYSCOLORCHANGE),
      on::SetCursor<&CBitmapStatic::OnSetCursor>(),
      on::ReflectedCommand<&CBitmapStatic::OnClicked>(STN_CLICKED),
  };
  static const MessageMap map{&CBackdropStatic::GetMessageMap(), kEntries};
  return map;
}

void CBitmapStatic::Paint(HDC dc) {
  if (!LayoutBitmap()) return;
  UsePalette(dc, GetPalette());
  if (!blackComposite) blackComposite = ComposeOver(kBlack);
  if (!whiteComposite) whiteComposite = ComposeOver(kWhite);
  // OR with black and AND with white both leave a pixel as it is.
  const int width = layoutRect.Width();
  const int height = layoutRect.Height();
  BitBlt(dc, 0, 0, width, height, BitmapDC(blackComposite.Get()), 0, 0, SRCPAINT);
  BitBlt(dc, 0, 0, width, height, BitmapDC(whiteComposite.Get()), 0, 0, SRCAND);
}

bool CBitmapStatic::LayoutBitmap() {
  const CRect client = GetClientRect();
  if (client == layoutRect) return true;
  DropComposites();
  const bool loaded = LoadSuitableSet();
  layoutRect = loaded ? client : CRect();
  placement = PlacePicture(bitmap.GetSize(), {client.Width(), client.Height()}, layoutFlags);
  return loaded;
}

bool CBitmapStatic::LoadSuitableSet() {
  const bool wantsLarge = GetScreenDpi() >= kLeastDpiForLargeSet;
  if (fileMode) return (wantsLarge && bitmap.SetFiles(largeFiles)) || bitmap.SetFiles(normalFiles);
  return (wantsLarge && bitmap.SetIds(resourceHandler, largeIds)) ||
         bitmap.SetIds(resourceHandler, normalIds);
}

void CBitmapStatic::ReloadBitmap() {
  if (fileMode ? normalFiles.IsEmpty() : normalIds.IsEmpty()) return;
  // The variant for another depth may have another size, so it is placed anew.
  layoutRect = {};
  LayoutBitmap();
}

void CBitmapStatic::DropComposites() {
  whiteComposite.Reset();
  blackComposite.Reset();
  childSnapshot.Reset();
}

CBitmap CBitmapStatic::ComposeOver(COLORREF background) const {
  CBitmap composite = CreateScreenBitmap(layoutRect.Width(), layoutRect.Height());
  const BitmapDC dc(composite.Get());
  UsePalette(dc, GetPalette());
  FillSolidRect(dc, layoutRect, background);
  ComposeTransparent(dc);
  return composite;
}

void CBitmapStatic::ComposeTransparent(HDC dc) const {
  const auto& [from, to] = placement;
  const int width = to.Width();
  const int height = to.Height();
  const CBitmap image = CreateScreenBitmap(width, height);
  const BitmapDC imageDc(image.Get());
  UsePalette(imageDc, GetPalette());
  SetStretchBltMode(imageDc, COLORONCOLOR);
  StretchBlt(imageDc, 0, 0, width, height, BitmapDC(bitmap.GetHandle()), from.left, from.top,
             from.Width(), from.Height(), SRCCOPY);

  // A copy to one bit for each pixel sets those that have the source's background colour.
  const CBitmap mask(CreateBitmap(width, height, 1, 1, nullptr));
  const BitmapDC maskDc(mask.Get());
  SetBkColor(imageDc, keyColour);
  BitBlt(maskDc, 0, 0, width, height, imageDc, 0, 0, SRCCOPY);

  BitBlt(dc, to.left, to.top, width, height, imageDc, 0, 0, SRCINVERT);
  BitBlt(dc, to.left, to.top, width, height, maskDc, 0, 0, SRCAND);
  BitBlt(dc, to.left, to.top, width, height, imageDc, 0, 0, SRCINVERT);
}

void CBitmapStatic::OnSizeOrDisplayChange() {
  ReloadBitmap();
  DropComposites();
  InvalidateWithBackground();
}

void CBitmapStatic::OnSysColorChange() {
  Default();
  ReloadBitmap();
}

bool CBitmapStatic::OnSetCursor() { return !url.IsEmpty() && ShowHandCursor(); }

bool CBitmapStatic::OnClicked() {
  if (url.IsEmpty()) return false;
  SetCursor(LoadCursorA(nullptr, IDC_APPSTARTING));
  OpenWithShell(url);
  ShowHandCursor();
  return true;
}

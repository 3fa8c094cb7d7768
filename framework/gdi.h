// Owning types for GDI objects and device contexts, and scopes that put back what they changed.
// Drawing itself is plain Win32 on an HDC.
#pragma once

#include <string_view>

#include "framework/geometry.h"
#include "framework/handles.h"
#include "framework/win32.h"

using CBitmap = UniqueHandle<HBITMAP, DeleteObject>;
using CBrush = UniqueHandle<HBRUSH, DeleteObject>;
using CFont = UniqueHandle<HFONT, DeleteObject>;
using CPalette = UniqueHandle<HPALETTE, DeleteObject>;
using CPen = UniqueHandle<HPEN, DeleteObject>;
using CRgn = UniqueHandle<HRGN, DeleteObject>;
using CImageList = UniqueHandle<HIMAGELIST, ImageList_Destroy>;
using MemoryDC = UniqueHandle<HDC, DeleteDC>;

// The client area of a window, or the screen for null.
class CClientDC {
 public:
  explicit CClientDC(HWND window) : window(window), dc(GetDC(window)) {}
  CClientDC(const CClientDC&) = delete;
  CClientDC& operator=(const CClientDC&) = delete;
  ~CClientDC() { ReleaseDC(window, dc); }

  operator HDC() const { return dc; }

 private:
  HWND window;
  HDC dc;
};

class CPaintDC {
 public:
  explicit CPaintDC(HWND window) : window(window) { BeginPaint(window, &paint); }
  CPaintDC(const CPaintDC&) = delete;
  CPaintDC& operator=(const CPaintDC&) = delete;
  ~CPaintDC() { EndPaint(window, &paint); }

  operator HDC() const { return paint.hdc; }

 private:
  HWND window;
  PAINTSTRUCT paint{};
};

// Selects a font, pen, brush or bitmap for a scope. Declare it after the object's owner.
class [[nodiscard]] ScopedSelection {
 public:
  ScopedSelection(HDC dc, HGDIOBJ object) : dc(dc), previous(SelectObject(dc, object)) {}
  ScopedSelection(const ScopedSelection&) = delete;
  ScopedSelection& operator=(const ScopedSelection&) = delete;
  ~ScopedSelection() {
    if (previous != nullptr) SelectObject(dc, previous);
  }

 private:
  HDC dc;
  HGDIOBJ previous;
};

// A memory context that draws on, or from, a bitmap. Declare it after the bitmap's owner.
class BitmapDC {
 public:
  explicit BitmapDC(HBITMAP bitmap)
      : dc(CreateCompatibleDC(nullptr)), selection(dc.Get(), bitmap) {}

  operator HDC() const { return dc.Get(); }

 private:
  MemoryDC dc;
  ScopedSelection selection;
};

// Puts back the whole state of a device context: clipping, origin, colours and selections.
class [[nodiscard]] SavedDC {
 public:
  explicit SavedDC(HDC dc) : dc(dc), level(SaveDC(dc)) {}
  SavedDC(const SavedDC&) = delete;
  SavedDC& operator=(const SavedDC&) = delete;
  ~SavedDC() { RestoreDC(dc, level); }

 private:
  HDC dc;
  int level;
};

// Null stands for the system's font for dialogs.
[[nodiscard]] LOGFONTA DescribeFont(HFONT font);
[[nodiscard]] CFont CopyFontWithWeight(HFONT font, int weight);
[[nodiscard]] CFont CopyFontUnderlined(HFONT font);
[[nodiscard]] CFont CreatePointFont(int tenthsOfPoint, std::string_view face,
                                    int weight = FW_NORMAL, BYTE charset = DEFAULT_CHARSET);

// In the screen's format, with no fixed content.
[[nodiscard]] CBitmap CreateScreenBitmap(int width, int height);

[[nodiscard]] HBRUSH GetStockBrush(int which);
[[nodiscard]] SIZE MeasureText(HDC dc, std::string_view text);
void FillSolidRect(HDC dc, const RECT& rect, COLORREF colour);

// Bits for each pixel, over all planes.
[[nodiscard]] int GetColourDepth(HDC dc);
[[nodiscard]] int GetScreenDpi();

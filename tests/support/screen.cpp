#include "tests/support/screen.h"

#include <optional>
#include <tuple>
#include <vector>

#include "framework/format.h"
#include "framework/gdi.h"
#include "tests/support/controls.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait.h"

namespace test {
namespace {

constexpr char kMenuClass[] = "#32768";
constexpr DWORD kColourBits = 0x00FFFFFF;

// Rows run from the top.
BITMAPINFO DescribePixels(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  return info;
}

template <typename Value>
std::string_view BytesOf(const Value* values, size_t count = 1) {
  return {reinterpret_cast<const char*>(values), count * sizeof(Value)};
}

void FinishPainting(HWND window) {
  PumpMessages();
  // A transparent control shows what its dialog paints under it, which may still be due: a mark
  // that the control drew before would stay on the screen until then.
  RedrawWindow(GetAncestor(window, GA_ROOT), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

}  // namespace

void Repaint(HWND window) {
  // A paint that the window's thread has taken but not yet begun would claim the new request for
  // itself and draw before the window's parent and the backdrops above it, which then cover it.
  // So what is due is painted first: the thread answers that only once the paint in hand is done.
  FinishPainting(window);
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

namespace {

CRect AreaWithMenus(HWND window) {
  CRect area = ScreenRectOf(window);
  HWND menu = nullptr;
  while ((menu = FindWindowExA(nullptr, menu, kMenuClass, nullptr)) != nullptr) {
    const CRect rect = ScreenRectOf(menu);
    if (IsWindowVisible(menu)) UnionRect(&area, &area, &rect);
  }
  return area.Intersection(ScreenRectOf(GetDesktopWindow()));
}

}  // namespace

Picture::Picture(HDC source, const CRect& area)
    : width(area.Width()), height(area.Height()), pixels(width * height) {
  const BITMAPINFO info = DescribePixels(width, height);
  void* bits = nullptr;
  const CBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap) FAIL("there is nothing to take a picture of");
  const MemoryDC memory(CreateCompatibleDC(nullptr));
  const ScopedSelection selection(memory.Get(), bitmap.Get());
  BitBlt(memory.Get(), 0, 0, width, height, source, area.left, area.top, SRCCOPY);
  GdiFlush();
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<DWORD*>(bits)[i] & kColourBits;
}

COLORREF Picture::At(POINT point) const {
  if (!Bounds().Contains(point)) return CLR_INVALID;
  const DWORD swapped = pixels[point.y * width + point.x];
  return RGB(GetBValue(swapped), GetGValue(swapped), GetRValue(swapped));
}

int Picture::Count(COLORREF colour, const CRect& area) const {
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) count += At({x, y}) == colour ? 1 : 0;
  }
  return count;
}

std::string Picture::ToBitmapFile() const {
  constexpr WORD kSignature = 'B' | ('M' << 8);
  constexpr DWORD kPixelOffset = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  const std::string_view bytes = BytesOf(pixels.data(), pixels.size());
  const BITMAPFILEHEADER file{kSignature, kPixelOffset + bytes.size(), 0, 0, kPixelOffset};
  const BITMAPINFO info = DescribePixels(width, height);
  return std::string(BytesOf(&file)).append(BytesOf(&info.bmiHeader)).append(bytes);
}

bool ShowsText(const Picture& picture, const CRect& area, HFONT font, std::string_view text) {
  constexpr COLORREF kInk = RGB(0, 0, 0);
  constexpr COLORREF kPaper = RGB(255, 255, 255);
  const CClientDC screen(nullptr);
  const ScopedSelection screenFont(screen, font);
  const SIZE size = MeasureText(screen, text);
  const CBitmap canvas = CreateScreenBitmap(size.cx, size.cy);
  const BitmapDC drawing(canvas.Get());
  const ScopedSelection drawingFont(drawing, font);
  const CRect box(0, 0, size.cx, size.cy);
  FillSolidRect(drawing, box, kPaper);
  SetBkMode(drawing, TRANSPARENT);
  SetTextColor(drawing, kInk);
  TextOutA(drawing, 0, 0, text.data(), static_cast<int>(text.size()));
  const Picture drawn(drawing, box);

  std::vector<bool> inked;
  std::optional<POINT> anyInk;
  std::optional<POINT> anyPaper;
  for (int y = 0; y < size.cy; ++y) {
    for (int x = 0; x < size.cx; ++x) {
      inked.push_back(drawn.At({x, y}) != kPaper);
      (inked.back() ? anyInk : anyPaper).emplace(POINT{x, y});
    }
  }
  if (!anyInk || !anyPaper) return false;
  const auto showsAt = [&](int left, int top) {
    const COLORREF ink = picture.At({left + anyInk->x, top + anyInk->y});
    const COLORREF paper = picture.At({left + anyPaper->x, top + anyPaper->y});
    if (ink == paper) return false;
    for (int y = 0; y < size.cy; ++y) {
      for (int x = 0; x < size.cx; ++x) {
        if (picture.At({left + x, top + y}) != (inked[y * size.cx + x] ? ink : paper)) return false;
      }
    }
    return true;
  };
  for (int top = area.top; top + size.cy <= area.bottom; ++top) {
    for (int left = area.left; left + size.cx <= area.right; ++left) {
      if (showsAt(left, top)) return true;
    }
  }
  return false;
}

Picture PictureOf(HWND window) {
  FinishPainting(window);
  CRect client;
  GetClientRect(window, &client);
  return {CClientDC(window), client};
}

COLORREF PixelAt(HWND window, POINT point) { return PictureOf(window).At(point); }

void Snapshot(std::string_view name, HWND window) {
  // Painting reaches the screen a little later, and nothing tells when. So wait until the picture
  // stands still; one that never does is taken as it is.
  constexpr DWORD kStillMs = 300;
  constexpr DWORD kGiveUpMs = 3000;

  const HWND top = window != nullptr ? GetAncestor(window, GA_ROOT) : GetDesktopWindow();
  if (!IsWindowVisible(top)) FAIL("the window for ", std::string(name), " is not visible");
  // Wine leaves the caption grey when a window took the focus before it came to the foreground.
  if (top == GetForegroundWindow()) SendMessageA(top, WM_NCACTIVATE, TRUE, 0);
  // What is due would otherwise be left out of a picture whose window's thread is kept from its
  // painting longer than the picture has to stand still.
  if (window != nullptr) FinishPainting(top);
  const auto capture = [top] { return Picture(CClientDC(nullptr), AreaWithMenus(top)); };

  Picture picture = capture();
  DWORD lastChange = GetTickCount();
  std::ignore = WaitUntil(
      [&] {
        if (Picture next = capture(); next != picture) {
          picture = std::move(next);
          lastChange = GetTickCount();
        }
        return GetTickCount() - lastChange >= kStillMs;
      },
      kGiveUpMs);
  WriteWholeFile(Format("W:\\tour\\%s.bmp", name), picture.ToBitmapFile());
}

}  // namespace test

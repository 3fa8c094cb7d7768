// A bitmap with its palette, in the variant that suits the screen's colour depth. It comes from the
// module's resources, the localisation loader or a .bmp file, and belongs to one thread.
#pragma once

#include <cstddef>
#include <span>

#include "framework/cstring.h"
#include "framework/gdi.h"
#include "sdk/qvlapi.h"

class CResourceHandler;

// One picture for each colour depth, by id or by file name. Zero and the empty name stand for none.
template <typename Name>
struct DepthVariants {
  Name above8Bits{};
  Name at8Bits{};
  Name below8Bits{};

  [[nodiscard]] bool IsEmpty() const { return *this == DepthVariants{}; }

  [[nodiscard]] const Name& ChooseFor(int depth) const {
    constexpr int kPaletteDepth = 8;
    if (depth > kPaletteDepth && above8Bits != Name{}) return above8Bits;
    if (depth >= kPaletteDepth && at8Bits != Name{}) return at8Bits;
    if (below8Bits != Name{}) return below8Bits;
    return at8Bits != Name{} ? at8Bits : above8Bits;
  }

  friend bool operator==(const DepthVariants&, const DepthVariants&) = default;
};

using BitmapIds = DepthVariants<int>;
using BitmapFiles = DepthVariants<CString>;

// No channel differs by more than the tolerance.
[[nodiscard]] bool ColorsClose(const PALETTEENTRY& a, const PALETTEENTRY& b, int tolerance);

class CDibBitmap {
 public:
  CDibBitmap() = default;
  CDibBitmap(const CDibBitmap&) = delete;
  CDibBitmap& operator=(const CDibBitmap&) = delete;
  virtual ~CDibBitmap() { Release(); }

  // Without a handler the ids are the module's own. A handler must outlive the bitmap.
  bool SetIds(const CResourceHandler* handler, const BitmapIds& newIds);
  bool SetFiles(const BitmapFiles& newFiles);
  bool Reload();
  void Release();

  // A bitmap that is cut short or inconsistent is refused. A failure changes nothing.
  bool LoadFromLoader(int id);
  bool LoadFromResource(int id);
  bool LoadFromFile(const CString& path);

  // Null while nothing is loaded. There is no palette above 8 bits for each pixel.
  [[nodiscard]] HBITMAP GetHandle() const { return bitmap; }
  [[nodiscard]] HPALETTE GetPalette() const { return palette; }
  [[nodiscard]] SIZE GetSize() const { return size; }

  // Appends the colours that neither `target` nor the system palette comes close to.
  void MergePalette(HPALETTE target, int tolerance) const;

 private:
  bool LoadPacked(std::span<const std::byte> packed);

  // These two belong either to the loader's resource or to the two owners below.
  HBITMAP bitmap = nullptr;
  HPALETTE palette = nullptr;
  CBitmap ownBitmap;
  CPalette ownPalette;
  BitmapIds ids;
  BitmapFiles files;
  bool fileMode = false;
  SIZE size{};
  QvldResource loaderResource = 0;
  QvldHandle loaderHandle = 0;
};

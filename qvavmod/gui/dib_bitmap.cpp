#include "qvavmod/gui/dib_bitmap.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

#include "framework/file.h"
#include "framework/library.h"
#include "qvavmod/gui/packed_dib.h"
#include "qvavmod/system/localisation_loader.h"
#include "qvavmod/system/resource_handler.h"

namespace {

CPalette CreateDibPalette(const PackedDib& dib) {
  if (dib.colourCount == 0) return {};
  constexpr WORD kPaletteVersion = 0x300;
  // A LOGPALETTE with room for all its entries.
  struct {
    WORD version;
    WORD count;
    std::array<PALETTEENTRY, PackedDib::kMaxColours> entries;
  } description{kPaletteVersion, static_cast<WORD>(dib.colourCount), {}};
  std::ranges::transform(dib.colours, description.entries.begin(), [](const RGBQUAD& colour) {
    return PALETTEENTRY{colour.rgbRed, colour.rgbGreen, colour.rgbBlue, 0};
  });
  return CPalette(CreatePalette(reinterpret_cast<const LOGPALETTE*>(&description)));
}

CBitmap CreateDeviceBitmap(const PackedDib& dib, HPALETTE palette) {
  const CClientDC screen(nullptr);
  const SavedDC saved(screen);
  if (palette != nullptr) {
    SelectPalette(screen, palette, FALSE);
    RealizePalette(screen);
  }
  // GDI wants the pixels aligned, which in a file they are not.
  const std::vector<std::byte> pixels(dib.pixels.begin(), dib.pixels.end());
  return CBitmap(CreateDIBitmap(screen, &dib.header, CBM_INIT, pixels.data(),
                                reinterpret_cast<const BITMAPINFO*>(&dib), DIB_RGB_COLORS));
}

std::vector<PALETTEENTRY> ReadEntries(HPALETTE palette) {
  std::vector<PALETTEENTRY> entries(GetPaletteEntries(palette, 0, 0, nullptr));
  GetPaletteEntries(palette, 0, entries.size(), entries.data());
  return entries;
}

std::vector<PALETTEENTRY> ReadSystemEntries() {
  const CClientDC screen(nullptr);
  // Only a display with a palette has any.
  if ((GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) == 0) return {};
  std::vector<PALETTEENTRY> entries(PackedDib::kMaxColours);
  entries.resize(GetSystemPaletteEntries(screen, 0, entries.size(), entries.data()));
  return entries;
}

}  // namespace

bool ColorsClose(const PALETTEENTRY& a, const PALETTEENTRY& b, int tolerance) {
  return std::abs(a.peRed - b.peRed) <= tolerance && std::abs(a.peGreen - b.peGreen) <= tolerance &&
         std::abs(a.peBlue - b.peBlue) <= tolerance;
}

bool CDibBitmap::SetIds(const CResourceHandler* handler, const BitmapIds& newIds) {
  // The old resource goes back to the registration that it came from.
  Release();
  fileMode = false;
  ids = newIds;
  loaderHandle = handler != nullptr ? handler->GetHandle() : 0;
  return Reload();
}

bool CDibBitmap::SetFiles(const BitmapFiles& newFiles) {
  fileMode = true;
  files = newFiles;
  return Reload();
}

bool CDibBitmap::Reload() {
  Release();
  const int depth = GetColourDepth(CClientDC(nullptr));
  if (fileMode) return !files.IsEmpty() && LoadFromFile(files.ChooseFor(depth));
  if (ids.IsEmpty()) return false;
  const int id = ids.ChooseFor(depth);
  return loaderHandle != 0 ? LoadFromLoader(id) : LoadFromResource(id);
}

void CDibBitmap::Release() {
  bitmap = nullptr;
  palette = nullptr;
  size = {};
  ownBitmap.Reset();
  ownPalette.Reset();
  if (loaderResource != 0) {
    GetLocalisationLoader().FreeBitmapResource(loaderHandle, std::exchange(loaderResource, 0));
  }
}

bool CDibBitmap::LoadFromLoader(int id) {
  const LocalisationLoader& loader = GetLocalisationLoader();
  QvldResource resource = 0;
  if (loader.GetBitmapResource(loaderHandle, static_cast<uint32_t>(id), &resource) != QVLD_OK) {
    return false;
  }
  HBITMAP loaded = loader.GetBitmapHandle(resource);
  BITMAP description{};
  if (GetObjectA(loaded, sizeof description, &description) == 0) {
    loader.FreeBitmapResource(loaderHandle, resource);
    return false;
  }
  Release();
  loaderResource = resource;
  bitmap = loaded;
  palette = loader.GetBitmapPalette(resource);
  size = {description.bmWidth, description.bmHeight};
  return true;
}

bool CDibBitmap::LoadFromResource(int id) {
  HINSTANCE module = GetOwnModule();
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), RT_BITMAP);
  HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
  if (loaded == nullptr) return false;
  return LoadPacked(
      {static_cast<const std::byte*>(LockResource(loaded)), SizeofResource(module, found)});
}

bool CDibBitmap::LoadFromFile(const CString& path) {
  const std::string bytes = ReadFileContents(path).value_or("");
  return bytes.size() > sizeof(BITMAPFILEHEADER) &&
         LoadPacked(std::as_bytes(std::span(bytes)).subspan(sizeof(BITMAPFILEHEADER)));
}

void CDibBitmap::MergePalette(HPALETTE target, int tolerance) const {
  if (palette == nullptr || target == nullptr) return;
  const std::vector<PALETTEENTRY> present = ReadEntries(target);
  const std::vector<PALETTEENTRY> system = ReadSystemEntries();
  std::vector<PALETTEENTRY> added = ReadEntries(palette);
  std::erase_if(added, [&](const PALETTEENTRY& entry) {
    const auto isClose = [&](const PALETTEENTRY& other) {
      return ColorsClose(entry, other, tolerance);
    };
    const COLORREF colour = RGB(entry.peRed, entry.peGreen, entry.peBlue);
    const UINT nearest = GetNearestPaletteIndex(target, colour);
    return colour == RGB(0, 0, 0) || (nearest < present.size() && isClose(present[nearest])) ||
           std::ranges::any_of(system, isClose);
  });
  if (!added.empty() && ResizePalette(target, present.size() + added.size()) != FALSE) {
    SetPaletteEntries(target, present.size(), added.size(), added.data());
  }
}

bool CDibBitmap::LoadPacked(std::span<const std::byte> packed) {
  const std::optional<PackedDib> dib = ReadPackedDib(packed);
  if (!dib) return false;
  CPalette newPalette = CreateDibPalette(*dib);
  CBitmap newBitmap = CreateDeviceBitmap(*dib, newPalette.Get());
  if (!newBitmap) return false;
  Release();
  ownPalette = std::move(newPalette);
  ownBitmap = std::move(newBitmap);
  palette = ownPalette.Get();
  bitmap = ownBitmap.Get();
  size = {dib->header.biWidth, std::abs(dib->header.biHeight)};
  return true;
}

#include "standins/qvlapi/resource_module.h"

#include <algorithm>
#include <utility>

namespace standin {
namespace {

constexpr uint32_t kHighestId = 0xFFFF;
constexpr int kTextSize = 8192;
constexpr UINT kMostColours = 256;

// Empty for a bitmap with no colour table.
CPalette MakePalette(HBITMAP bitmap) {
  const MemoryDC dc(CreateCompatibleDC(nullptr));
  const ScopedSelection selection(dc.Get(), bitmap);
  RGBQUAD colours[kMostColours];
  const UINT count = GetDIBColorTable(dc.Get(), 0, kMostColours, colours);
  if (count == 0) return {};

  constexpr WORD kPaletteVersion = 0x300;
  struct {
    WORD version;
    WORD count;
    PALETTEENTRY entries[kMostColours];
  } layout{kPaletteVersion, static_cast<WORD>(count), {}};
  std::transform(colours, colours + count, layout.entries, [](const RGBQUAD& colour) {
    return PALETTEENTRY{colour.rgbRed, colour.rgbGreen, colour.rgbBlue, 0};
  });
  return CPalette(CreatePalette(reinterpret_cast<const LOGPALETTE*>(&layout)));
}

}  // namespace

std::unique_ptr<ResourceModule> ResourceModule::Open(const CString& path) {
  LibraryHandle library(LoadLibraryExA(path.GetString(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
  if (!library) return nullptr;
  return std::make_unique<ResourceModule>(path, std::move(library));
}

ResourceModule::ResourceModule(CString path, LibraryHandle library)
    : path(std::move(path)), library(std::move(library)) {}

std::optional<CString> ResourceModule::ReadText(uint32_t id) const {
  char text[kTextSize];
  if (id > kHighestId || LoadStringA(library.Get(), id, text, kTextSize) == 0) return std::nullopt;
  return text;
}

const DLGTEMPLATE* ResourceModule::FindDialog(uint32_t id) const {
  return static_cast<const DLGTEMPLATE*>(FindData(RT_DIALOG, id));
}

bool ResourceModule::HasIcon(uint32_t id) const { return FindData(RT_GROUP_ICON, id) != nullptr; }

std::optional<Picture> ResourceModule::MakeIcon(uint32_t id, int width, int height) const {
  if (!HasIcon(id)) return std::nullopt;
  IconHandle icon(static_cast<HICON>(
      LoadImageA(library.Get(), MAKEINTRESOURCEA(id), IMAGE_ICON, width, height, 0)));
  if (!icon) return std::nullopt;
  return Picture{.icon = std::move(icon)};
}

std::optional<Picture> ResourceModule::MakeBitmap(uint32_t id) const {
  if (FindData(RT_BITMAP, id) == nullptr) return std::nullopt;
  CBitmap bitmap(static_cast<HBITMAP>(
      LoadImageA(library.Get(), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  if (!bitmap) return std::nullopt;
  CPalette palette = MakePalette(bitmap.Get());
  return Picture{.bitmap = std::move(bitmap), .palette = std::move(palette)};
}

const void* ResourceModule::FindData(const char* type, uint32_t id) const {
  if (id > kHighestId) return nullptr;
  const HRSRC found = FindResourceA(library.Get(), MAKEINTRESOURCEA(id), type);
  return found != nullptr ? LockResource(LoadResource(library.Get(), found)) : nullptr;
}

}  // namespace standin

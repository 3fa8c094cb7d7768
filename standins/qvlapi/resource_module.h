// A library that was opened for its resources. Any thread may read from it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "framework/cstring.h"
#include "framework/gdi.h"
#include "framework/handles.h"
#include "framework/win32.h"

namespace standin {

using IconHandle = UniqueHandle<HICON, DestroyIcon>;

struct Picture {
  IconHandle icon{};
  CBitmap bitmap{};
  CPalette palette{};
};

class ResourceModule {
 public:
  // Null when the file is no library. None of its code is run.
  [[nodiscard]] static std::unique_ptr<ResourceModule> Open(const CString& path);

  ResourceModule(CString path, LibraryHandle library);

  [[nodiscard]] const CString& GetPath() const { return path; }
  [[nodiscard]] std::optional<CString> ReadText(uint32_t id) const;
  [[nodiscard]] const DLGTEMPLATE* FindDialog(uint32_t id) const;
  [[nodiscard]] bool HasIcon(uint32_t id) const;

  [[nodiscard]] std::optional<Picture> MakeIcon(uint32_t id, int width, int height) const;
  [[nodiscard]] std::optional<Picture> MakeBitmap(uint32_t id) const;

 private:
  [[nodiscard]] const void* FindData(const char* type, uint32_t id) const;

  CString path;
  LibraryHandle library;
};

}  // namespace standin

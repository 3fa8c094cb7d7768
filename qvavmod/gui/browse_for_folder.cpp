#include "qvavmod/gui/browse_for_folder.h"

#include <climits>
#include <memory>
#include <optional>
#include <string>

#include <shlobj.h>

#include "framework/library.h"
#include "framework/multibyte.h"
#include "framework/worker_thread.h"
#include "qvavmod/system/shell.h"

namespace {

constexpr const char* kDefaultTitle = "Open";

struct ReleaseInterface {
  void operator()(IUnknown* object) const { object->Release(); }
};

template <typename Interface>
using ComPointer = std::unique_ptr<Interface, ReleaseInterface>;

struct FreeItemList {
  void operator()(ITEMIDLIST* item) const { allocator->Free(item); }
  IMalloc* allocator;
};

using ItemList = std::unique_ptr<ITEMIDLIST, FreeItemList>;

ItemList ParseFolder(const CString& folder, IMalloc* allocator) {
  ITEMIDLIST* item = nullptr;
  std::wstring name = ToWide(folder);
  IShellFolder* rawDesktop = nullptr;
  if (name.size() < MAX_PATH && SUCCEEDED(SHGetDesktopFolder(&rawDesktop))) {
    const ComPointer<IShellFolder> desktop(rawDesktop);
    ULONG eaten = 0;
    if (FAILED(desktop->ParseDisplayName(nullptr, nullptr, name.data(), &eaten, &item, nullptr))) {
      item = nullptr;
    }
  }
  return {item, FreeItemList{allocator}};
}

std::optional<CString> PathOf(const ITEMIDLIST* item) {
  char path[MAX_PATH] = {};
  if (item == nullptr || SHGetPathFromIDListA(item, path) == FALSE) return std::nullopt;
  return path;
}

// Each character that the ANSI code page lacks becomes a "?". The flag that asks the system for
// this is unknown to Windows NT 4.
CString ToAnsiExactly(std::wstring_view wide) {
  CString text;
  for (const wchar_t character : wide) {
    char bytes[MB_LEN_MAX];
    const int size =
        WideCharToMultiByte(CP_ACP, 0, &character, 1, bytes, sizeof bytes, nullptr, nullptr);
    const std::string_view converted(bytes, static_cast<size_t>(size));
    text += ToWide(converted) == std::wstring(1, character) ? converted : "?";
  }
  return text;
}

// The system gives a look-alike for some of the characters that the ANSI code page lacks, and that
// could name another folder. Such a path is replaced by its short form, or else gets its "?".
CString WithoutLookAlikes(const ITEMIDLIST* item, const CString& path) {
  auto* getWidePath = FindFunction<decltype(SHGetPathFromIDListW)>(GetModuleHandleA("shell32.dll"),
                                                                   "SHGetPathFromIDListW");
  wchar_t wide[MAX_PATH] = {};
  if (getWidePath == nullptr || getWidePath(item, wide) == FALSE || ToAnsiExactly(wide) == path) {
    return path;
  }
  wchar_t shortForm[MAX_PATH] = {};
  const DWORD length = GetShortPathNameW(wide, shortForm, MAX_PATH);
  return ToAnsiExactly(length > 0 && length < MAX_PATH ? shortForm : wide);
}

}  // namespace

bool CBrowseForFolder::Browse() {
  const ScopedCom com;
  IMalloc* rawAllocator = nullptr;
  if (IsStopRequested() || FAILED(SHGetMalloc(&rawAllocator))) return false;
  const ComPointer<IMalloc> allocator(rawAllocator);

  ItemList root(nullptr, FreeItemList{allocator.get()});
  if (!rootFolder.IsEmpty()) {
    root = ParseFolder(rootFolder, allocator.get());
    if (!root) return false;
  }

  char displayName[MAX_PATH] = {};
  BROWSEINFOA request{};
  request.hwndOwner = ownerWindow.GetSafeHwnd();
  request.pidlRoot = root.get();
  request.pszDisplayName = displayName;
  request.lpszTitle = title.IsEmpty() ? kDefaultTitle : title.GetString();
  request.ulFlags = BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS;
  request.lpfn = BrowseCallbackProc;
  request.lParam = reinterpret_cast<LPARAM>(this);
  const ItemList chosen(SHBrowseForFolderA(&request), FreeItemList{allocator.get()});
  dialogWindow = {};

  const std::optional<CString> path = PathOf(chosen.get());
  if (!path || IsStopRequested()) return false;
  imageIndex = request.iImage;
  resultPath = WithoutLookAlikes(chosen.get(), *path);
  return true;
}

bool CBrowseForFolder::BringToForeground() const {
  dialogWindow.ForceToForeground();
  return dialogWindow.Exists();
}

int CALLBACK CBrowseForFolder::BrowseCallbackProc(HWND dialog, UINT message, LPARAM value,
                                                  LPARAM browser) {
  if (message == BFFM_INITIALIZED) {
    auto& self = *reinterpret_cast<CBrowseForFolder*>(browser);
    self.dialogWindow = Window(dialog);
    self.BringToForeground();
  } else if (message == BFFM_SELCHANGED) {
    char path[MAX_PATH];
    const auto* item = reinterpret_cast<const ITEMIDLIST*>(value);
    Window(dialog).Send(BFFM_ENABLEOK, 0, SHGetPathFromIDListA(item, path) != FALSE ? 1 : 0);
  }
  return 0;
}

#include "tests/support/folder_browser.h"

#include <shlobj.h>

#include "framework/handles.h"
#include "framework/window.h"
#include "tests/support/controls.h"
#include "tests/support/window_finder.h"

namespace test {
namespace {

// Wine finds a folder in the tree by comparing whole records, time of last access included. That
// time moves at the first reading after a change, which must not fall in the middle of the search.
void ReadFoldersOf(const std::wstring& path) {
  const std::wstring whole = path + L'\\';
  for (size_t end = whole.find(L'\\'); end != whole.npos; end = whole.find(L'\\', end + 1)) {
    WIN32_FIND_DATAW entry{};
    const FindHandle search(FindFirstFileW((whole.substr(0, end) + L"\\*").c_str(), &entry));
  }
}

}  // namespace

void PickFolder(const std::wstring& path) {
  HWND dialog = WaitForWindowHolding(IDOK);
  ReadFoldersOf(path);
  Window(dialog).Send(BFFM_SETSELECTIONW, TRUE, path.c_str());
  PostClick(dialog, IDOK);
}

}  // namespace test

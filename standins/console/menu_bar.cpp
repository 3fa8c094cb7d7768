/*
 * Builds a bar from the menu resource and the modules' items, and gives each item a command id
 * that depends on its own id alone.
 */
#include "standins/console/menu_bar.h"

#include <map>

#include "framework/library.h"
#include "standins/console/console_ids.h"

namespace standin {
namespace {

constexpr UINT kFirstItemCommand = 0x1000;
constexpr UINT kItemCommands = 0x7000;
constexpr UINT kFirstGroupPosition = 1;

UINT FlagsOf(const MenuItem& item) {
  return MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED) |
         (item.checked ? MF_CHECKED : MF_UNCHECKED);
}

}  // namespace

// The result lies between 0x1000 and 0x7FFF, so it fits the low word of WM_COMMAND. Ids that
// differ by 0x7000 share a command: 5 and 0x7005 both give 0x1005.
UINT CommandOf(const MenuItem& item) { return kFirstItemCommand + item.id % kItemCommands; }

MenuHandle MakeMenuBar(const std::vector<MenuItem>& items) {
  MenuHandle bar(LoadMenuA(GetOwnModule(), MAKEINTRESOURCEA(IDR_CONSOLE_MENU)));
  UINT position = kFirstGroupPosition;
  const auto insert = [&](UINT flags, UINT_PTR content, const CString& text) {
    InsertMenuA(bar.Get(), position++, MF_BYPOSITION | flags, content, text.GetString());
  };

  std::map<CString, HMENU> groups;  // The bar owns them.
  for (const MenuItem& item : items) {
    if (item.group.IsEmpty()) {
      insert(FlagsOf(item), CommandOf(item), item.label);
      continue;
    }
    // The lookup adds a null entry for a new group, so its popup is made at its first item and
    // takes its place in the bar there.
    HMENU& group = groups[item.group];
    if (group == nullptr) {
      group = CreatePopupMenu();
      insert(MF_POPUP, reinterpret_cast<UINT_PTR>(group), "&" + item.group);
    }
    AppendMenuA(group, FlagsOf(item), CommandOf(item), item.label.GetString());
  }
  return bar;
}

}  // namespace standin

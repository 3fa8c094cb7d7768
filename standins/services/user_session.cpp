/*
 * Items live in a map keyed by an id that Handle gives out, and bus messages add, replace and
 * remove them under the lock. Menu copies the map under the same lock, so FindItem and its callers
 * work on a snapshot. Select takes no lock while it sends to the owner.
 */
#include "standins/services/user_session.h"

#include <algorithm>
#include <cstdlib>

namespace standin {
namespace {

// The requests of this version carry the item's state.
constexpr uint32_t kVersionWithState = 0x00050000;

// Removes and returns what stands before the separator; nothing without one.
CString TakeBefore(CString& text, std::string_view separator) {
  const int position = text.Find(separator);
  if (position == CString::kNotFound) return {};
  CString before = text.Left(position);
  text = text.Mid(position + static_cast<int>(separator.size()));
  return before;
}

MenuItem ReadItem(uint32_t id, const Message& request, size_t offset) {
  MenuItem item{.id = id, .owner = request.sender};
  // Two state words precede the text in this version alone; otherwise the item stays enabled and
  // unchecked.
  if (WordAt(request.data, 0) == kVersionWithState) {
    item.enabled = WordAt(request.data, offset) != 0;
    item.checked = WordAt(request.data, offset + kWordSize) != 0;
    offset += 2 * kWordSize;
  }
  item.label = TextAt(request.data, offset);
  // The order must be cut off first: "1810 :: Scan // Disk" leaves "Scan // Disk", from which the
  // group "Scan" is taken.
  item.order = std::atoi(TakeBefore(item.label, " :: ").GetString());
  item.group = TakeBefore(item.label, " // ");
  return item;
}

}  // namespace

std::vector<MenuItem> UserSession::Menu() const {
  const ScopedLock guard(lock);
  std::vector<MenuItem> menu;
  for (const auto& [id, item] : items) menu.push_back(item);
  // The map yields ascending ids, so a stable sort keeps items of equal order as they were added.
  std::ranges::stable_sort(menu, {}, &MenuItem::order);
  return menu;
}

std::optional<MenuItem> UserSession::FindItem(int order) const {
  const std::vector<MenuItem> menu = Menu();
  const auto found = std::ranges::find(menu, order, &MenuItem::order);
  if (found == menu.end()) return std::nullopt;
  return *found;
}

QvmaStatus UserSession::Select(const MenuItem& item) {
  return Send(item.owner, {MSG_CONSOLE_MENU_ITEM_SELECTED, Words({item.id})}).status;
}

Answer UserSession::Handle(const Message& message) {
  const ScopedLock guard(lock);
  const uint32_t id = WordAt(message.data, kWordSize);
  switch (message.id) {
    case MSG_CONSOLE_MENU_ADD_ITEM:
      ++lastId;
      items[lastId] = ReadItem(lastId, message, kWordSize);
      return {QVMA_OK, Words({lastId})};
    case MSG_CONSOLE_MENU_MODIFY_ITEM:
      if (!items.contains(id)) return {QVMA_E_INVALID_PARAMETER};
      // The id fills the second word here, so the item starts one word later than in an add
      // request.
      items[id] = ReadItem(id, message, 2 * kWordSize);
      return {QVMA_OK, Words({id})};
    case MSG_CONSOLE_MENU_REMOVE_ITEM: return {QVMA_OK, Words({items.erase(id)})};
    default: return {QVMA_E_UNKNOWN_MESSAGE};
  }
}

}  // namespace standin

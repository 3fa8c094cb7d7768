#include "framework/message_map.h"

namespace {

bool Matches(const MessageKey& entry, const MessageKey& key) {
  return entry.kind == key.kind && entry.code == key.code &&
         (entry.controlId == key.controlId || entry.controlId == MessageEntry::kAnyControl);
}

}  // namespace

std::optional<LRESULT> CCmdTarget::CallHandler(const MessageKey& key,
                                               const WindowMessage& message) {
  for (const MessageMap* map = &GetMessageMap(); map != nullptr; map = map->base) {
    for (const MessageEntry& entry : map->entries) {
      if (!Matches(entry.key, key)) continue;
      if (const auto answer = entry.call(*this, message)) return answer;
    }
  }
  return std::nullopt;
}

const MessageMap& CCmdTarget::GetMessageMap() const {
  static constexpr MessageMap kEmpty;
  return kEmpty;
}

// Detected items for tests of the module's rules.
#pragma once

#include <algorithm>
#include <string_view>

#include "qvavmod/items/detected_item.h"

namespace test {

// Untreated, and with no more than makes it an item of that kind.
inline DetectedItem MakeItem(ItemKind kind, std::string_view name = "C:\\item") {
  DetectedItem item;
  item.objectName = CString(name);
  const auto write = [&item](RawBlock::Field field, std::string_view text) {
    std::ranges::copy(text, item.raw.bytes.begin() + static_cast<int>(field));
  };
  if (kind == ItemKind::Spyware || kind == ItemKind::Riskware) {
    write(RawBlock::Field::Name, name);
    write(RawBlock::Field::Type, kind == ItemKind::Riskware ? "RiskWare" : "adware");
  } else if (kind == ItemKind::Suspected) {
    item.itemFlags = ItemFlag::kHidden;
    item.actionFlags = ActionFlag::kSuspected;
  }
  return item;
}

}  // namespace test

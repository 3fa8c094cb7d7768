#include <doctest/doctest.h>

#include <set>
#include <string_view>

#include "qvavmod/core/scan_command_table.h"

namespace {

using Row = ScanCommandTable::Row;

}  // namespace

// A second row of a button, a type or an order text would never be reached, or would reach the
// console in no certain order.
TEST_CASE("each button, command type and menu place belongs to one command") {
  std::set<int> buttons;
  std::set<uint32_t> types;
  std::set<std::string_view> orderTexts;
  for (const Row& row : ScanCommandTable::kRows) {
    CAPTURE(row.caption);
    CHECK(buttons.insert(row.buttonId).second);
    for (const uint32_t type : row.types) {
      if (type != 0) CHECK(types.insert(type).second);
    }
    if (row.menu) CHECK(orderTexts.insert(row.menu->orderText).second);
  }
  CHECK(ScanCommandTable::OfType(0) == nullptr);
}

TEST_CASE("every command can be given, and only what is no scan is given without a right") {
  for (const Row& row : ScanCommandTable::kRows) {
    CAPTURE(row.caption);
    const bool fromOtherPrograms = row.types.front() != 0;
    CHECK((row.menu.has_value() || fromOtherPrograms));
    CHECK(row.press != nullptr);
    CHECK((row.scan == nullptr) == (row.right == CommandRight::Anyone));
    // Another program's command always becomes a scan.
    if (fromOtherPrograms) CHECK(row.scan != nullptr);
  }
}

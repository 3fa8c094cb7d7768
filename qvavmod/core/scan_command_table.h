// The console's scan commands, with the Flyer beside them, in one table: the hidden button of the
// sheet that carries each to the UI thread, its item in the console's menu, the command types by
// which other programs ask for it, and what it runs. A new command is one more row. Constant; any
// thread.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "qvavmod/bus/scan_records.h"
#include "qvavmod/core/plugin.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/resources/text_ids.h"

// Who may give a command.
enum class CommandRight {
  Anyone,           // It changes nothing.
  SettingsChanger,  // `CanUserChangeSettings`, asked where the command comes in.
  RootkitScanner,   // That, and an administrator on Windows 2000 or later, asked before each scan.
};

// When the console's menu has the item, for the users who may give its command.
enum class MenuOffer { Always, WhileRootkitScanIsOn };

struct MenuCommand {
  // The console sorts its menu by these, and the items are added in that order.
  const char* orderText = "";
  Text text{};
  Text extendedText{};  // While the extension flag is set.
  MenuOffer offer = MenuOffer::Always;
};

struct ScanCommandTable {
  using Order = QVMPropertiesDialog::ScanOrder;

  struct Row {
    int buttonId;
    const char* caption;
    int top;  // Of the button, which lies beyond the right edge of the sheet's client area.
    std::optional<MenuCommand> menu;
    std::array<uint32_t, 2> types;  // Of another program's command; 0 for none.
    CommandRight right;
    void (QVMPropertiesDialog::*press)();  // The button's handler.
    // The scan, once it is known that one can start.
    void (QVMPropertiesDialog::*scan)(const Order&);
  };

  // Another program asks for the full check with this, and adds kHiddenObjects for the rootkit
  // part.
  static constexpr uint32_t kFullCheck = ScanOption::kFixedDrives | ScanOption::kSpyware;

  // In the order in which the buttons are made.
  static constexpr auto kRows = std::to_array<Row>({
      {
          .buttonId = ID_SCAN_FREE_TARGET,
          .caption = "Free Target",
          .top = 85,
          .menu = MenuCommand{"1810 :: ", Text::MenuScanTarget, Text::MenuScanTargetExtended},
          .types = {ScanOption::kTargets, ScanCommand::kPathType},
          .right = CommandRight::SettingsChanger,
          .press = &QVMPropertiesDialog::OnFreeTarget,
          .scan = &QVMPropertiesDialog::RunFreeTarget,
      },
      {
          .buttonId = ID_SCAN_HARD_DISKS,
          .caption = "Hard Disks",
          .top = 25,
          .menu = MenuCommand{"1820 :: ", Text::MenuScanHardDisks, Text::MenuScanHardDisksExtended},
          .types = {ScanOption::kFixedDrives},
          .right = CommandRight::SettingsChanger,
          .press = &QVMPropertiesDialog::OnHardDisks,
          .scan = &QVMPropertiesDialog::RunHardDisks,
      },
      {
          .buttonId = ID_SCAN_SPYWARE,
          .caption = "Spyware",
          .top = 115,
          .menu = MenuCommand{"1830 :: ", Text::MenuScanSpyware, Text::MenuScanSpywareExtended},
          .types = {ScanOption::kSpyware},
          .right = CommandRight::SettingsChanger,
          .press = &QVMPropertiesDialog::OnSpywareScan,
          .scan = &QVMPropertiesDialog::RunSpywareScan,
      },
      {
          .buttonId = ID_SCAN_FULL_CHECK,
          .caption = "Full Check",
          .top = 135,
          .menu = MenuCommand{"1940 :: ", Text::MenuFullCheck, Text::MenuFullCheck},
          .types = {kFullCheck, kFullCheck | ScanOption::kHiddenObjects},
          .right = CommandRight::SettingsChanger,
          .press = &QVMPropertiesDialog::OnFullCheck,
          .scan = &QVMPropertiesDialog::RunFullCheck,
      },
      {
          .buttonId = ID_SHOW_FLYER,
          .caption = "Flyer",
          .top = 55,
          .menu = MenuCommand{"2050 :: ", Text::MenuFlyer, Text::MenuFlyer},
          .types = {},
          .right = CommandRight::Anyone,
          .press = &QVMPropertiesDialog::OnFlyer,
          .scan = nullptr,
      },
      {
          .buttonId = ID_SCAN_DISKETTE,
          .caption = "Diskette",
          .top = 155,
          .menu = std::nullopt,
          .types = {ScanOption::kRemovableDrives},
          .right = CommandRight::SettingsChanger,
          .press = &QVMPropertiesDialog::OnDiskette,
          .scan = &QVMPropertiesDialog::RunDiskette,
      },
      {
          .buttonId = ID_SCAN_ROOTKIT,
          .caption = "Rootkit",
          .top = 175,
          .menu = MenuCommand{"1840 :: ", Text::MenuScanRootkit, Text::MenuScanRootkitExtended,
                              MenuOffer::WhileRootkitScanIsOn},
          .types = {ScanOption::kHiddenObjects},
          .right = CommandRight::RootkitScanner,
          .press = &QVMPropertiesDialog::OnRootkitScan,
          .scan = &QVMPropertiesDialog::RunRootkitScan,
      },
  });

  // The row of one of the buttons above.
  static constexpr const Row& OfButton(int buttonId) {
    return *std::ranges::find(kRows, buttonId, &Row::buttonId);
  }

  // Null for a type that is no command.
  static constexpr const Row* OfType(uint32_t type) {
    if (type == 0) return nullptr;
    const auto row = std::ranges::find_if(kRows, [type](const Row& each) {
      return std::ranges::find(each.types, type) != each.types.end();
    });
    return row == kRows.end() ? nullptr : &*row;
  }
};

inline constexpr size_t kConsoleMenuSize = std::ranges::count_if(
    ScanCommandTable::kRows, [](const ScanCommandTable::Row& row) { return row.menu.has_value(); });

// The rows that have a menu item, in the console's order.
inline constexpr std::array<const ScanCommandTable::Row*, kConsoleMenuSize> kConsoleMenuOrder = [] {
  std::array<const ScanCommandTable::Row*, kConsoleMenuSize> order{};
  auto next = order.begin();
  for (const ScanCommandTable::Row& row : ScanCommandTable::kRows) {
    if (row.menu) *next++ = &row;
  }
  std::ranges::sort(order, {}, [](const ScanCommandTable::Row* row) {
    return std::string_view(row->menu->orderText);
  });
  return order;
}();

// The module's commands in the console's menu, which the user-session module hosts.

#include <algorithm>

#include "qvavmod/bus/bus_message.h"
#include "qvavmod/bus/messages.h"
#include "qvavmod/bus/user_session_client.h"
#include "qvavmod/core/installation.h"
#include "qvavmod/core/plugin.h"
#include "qvavmod/gui/platform.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/texts.h"

namespace {

constexpr uint32_t kRequestTimeoutMs = 2000;

struct MenuCommand {
  const char* orderText;
  int buttonId;
  Text text;
  Text extendedText;
};

// In the order in which they are added.
constexpr MenuCommand kMenuCommands[] = {
    {"1810 :: ", ID_SCAN_FREE_TARGET, Text::MenuScanTarget, Text::MenuScanTargetExtended},
    {"1820 :: ", ID_SCAN_HARD_DISKS, Text::MenuScanHardDisks, Text::MenuScanHardDisksExtended},
    {"1830 :: ", ID_SCAN_SPYWARE, Text::MenuScanSpyware, Text::MenuScanSpywareExtended},
    {"1840 :: ", ID_SCAN_ROOTKIT, Text::MenuScanRootkit, Text::MenuScanRootkitExtended},
    {"1940 :: ", ID_SCAN_FULL_CHECK, Text::MenuFullCheck, Text::MenuFullCheck},
    {"2050 :: ", ID_SHOW_FLYER, Text::MenuFlyer, Text::MenuFlyer},
};

CString GetMenuText(const MenuCommand& command) {
  // A single ampersand would underline the blank after it.
  const CString group = LoadText(Text::ProtectionTitle).Replaced(" & ", " && ");
  const CString item = LoadText(IsAVPExtFlagSet() ? command.extendedText : command.text);
  return CString(command.orderText) + group + " // " + item;
}

bool CanUserHaveItem(int buttonId) {
  return buttonId != ID_SCAN_ROOTKIT ||
         (QVMPropertiesDialog::IsCurrentUserAdmin() && IsWindows2000OrLater());
}

}  // namespace

bool QVMPropertiesDialog::IsMenuItemOffered(int buttonId) {
  return CanUserHaveItem(buttonId) && (buttonId != ID_SCAN_ROOTKIT || GetRootkitScanPolicy() == 1);
}

uint32_t QVMPropertiesDialog::GetMenuItemId(int buttonId) {
  const ScopedLock guard(menuLock);
  return std::ranges::find(menuItems, buttonId, &MenuItem::buttonId)->itemId;
}

void QVMPropertiesDialog::SetMenuItemId(int buttonId, uint32_t itemId) {
  const ScopedLock guard(menuLock);
  std::ranges::find(menuItems, buttonId, &MenuItem::buttonId)->itemId = itemId;
}

void QVMPropertiesDialog::AddConsoleMenuItems(bool add) {
  if (busModuleHandle == 0) return;
  if (!add) {
    for (const MenuItem& item : menuItems) {
      if (!CanUserHaveItem(item.buttonId)) continue;
      QvusRemoveMenuItem(busModuleHandle, GetMenuItemId(item.buttonId), kRequestTimeoutMs);
      SetMenuItemId(item.buttonId, 0);
    }
    return;
  }
  for (const MenuCommand& command : kMenuCommands) {
    if (!IsMenuItemOffered(command.buttonId) || shuttingDown) continue;
    uint32_t itemId = 0;
    QvusAddMenuItem(busModuleHandle, GetMenuText(command).GetString(), itemId, kRequestTimeoutMs);
    SetMenuItemId(command.buttonId, itemId);
  }
}

bool QVMPropertiesDialog::UpdateConsoleMenuItems(bool enabled) {
  bool allUpdated = true;
  for (const MenuCommand& command : kMenuCommands) {
    if (!IsMenuItemOffered(command.buttonId)) continue;
    allUpdated &= QvusModifyMenuItem(busModuleHandle, GetMenuItemId(command.buttonId),
                                     GetMenuText(command).GetString(), enabled, false,
                                     kRequestTimeoutMs) == QVMA_OK;
  }
  return allUpdated;
}

void QVMPropertiesDialog::ApplyMenuRights() { UpdateConsoleMenuItems(CanUserChangeSettings()); }

void QVMPropertiesDialog::RebuildConsoleMenu() {
  AddConsoleMenuItems(false);
  AddConsoleMenuItems(true);
  // A new item is enabled.
  if (!shuttingDown && !CanUserChangeSettings()) UpdateConsoleMenuItems(false);
}

void QVMPropertiesDialog::OnConsoleMenuItem(uint32_t itemId) {
  int buttonId = 0;
  {
    const ScopedLock guard(menuLock);
    const auto* const item = std::ranges::find(menuItems, itemId, &MenuItem::itemId);
    if (itemId == 0 || item == menuItems.end()) return;
    buttonId = item->buttonId;
  }
  // A greyed item proves nothing: any module can send a selection.
  QueuePolicyJob([this, buttonId] {
    if (buttonId == ID_SHOW_FLYER || CanUserChangeSettings()) PressCommandButton(buttonId);
  });
}

void QVMPropertiesDialog::OnFlyer() {
  PolicyVariable target;
  BusMessage message;
  if (QvpCreateUserSessionPolicyOID(OID_FLYER_TARGET, target.Receive()) == 0 &&
      !QVMA_IS_ERROR(message.Create(MSG_SHOW_FLYER))) {
    message.Post(busModuleHandle, target.Get(), kRequestTimeoutMs);
  }
}

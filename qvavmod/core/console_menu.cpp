// QVMPropertiesDialog: its commands in the console's menu, which the user-session module hosts.

#include <optional>

#include "framework/worker_thread.h"
#include "qvavmod/bus/bus_message.h"
#include "qvavmod/bus/messages.h"
#include "qvavmod/bus/user_session_client.h"
#include "qvavmod/core/plugin.h"
#include "qvavmod/core/scan_command_table.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/resources/texts.h"
#include "qvavmod/system/installation.h"
#include "qvavmod/system/platform.h"

namespace {

constexpr uint32_t kRequestTimeoutMs = 2000;

// A thread that shut-down has asked to stop sends no more requests: the items are removed after it
// has ended, and a session module that does not answer would hold it past its time.
bool MayGoOn() { return !IsStopRequested(); }

CString GetMenuText(const MenuCommand& command) {
  // The console groups the items of the product's modules by this text, so it holds no key of its
  // own; a single ampersand would underline the blank after it.
  const CString group = LoadText(Text::ProtectionTitle).Replaced(" & ", " && ");
  const CString item = LoadText(IsAVPExtFlagSet() ? command.extendedText : command.text);
  return CString(command.orderText) + group + " // " + item;
}

bool CanUserHaveItem(const ScanCommandTable::Row& command) {
  return command.right != CommandRight::RootkitScanner ||
         (QVMPropertiesDialog::IsCurrentUserAdmin() && IsWindows2000OrLater());
}

}  // namespace

bool QVMPropertiesDialog::IsMenuItemOffered(int buttonId) {
  const ScanCommandTable::Row& command = ScanCommandTable::OfButton(buttonId);
  return CanUserHaveItem(command) &&
         (command.menu->offer != MenuOffer::WhileRootkitScanIsOn || GetRootkitScanPolicy() == 1);
}

void QVMPropertiesDialog::AddConsoleMenuItems(bool add) {
  if (busModuleHandle == 0) return;
  if (!add) {
    for (const int buttonId : menuItems.GetButtonIds()) {
      if (!MayGoOn()) return;
      if (!CanUserHaveItem(ScanCommandTable::OfButton(buttonId))) continue;
      QvusRemoveMenuItem(busModuleHandle, menuItems.GetItemId(buttonId), kRequestTimeoutMs);
      menuItems.SetItemId(buttonId, 0);
    }
    return;
  }
  for (const ScanCommandTable::Row* command : kConsoleMenuOrder) {
    if (!MayGoOn()) return;
    if (!IsMenuItemOffered(command->buttonId) || shuttingDown) continue;
    uint32_t itemId = 0;
    QvusAddMenuItem(busModuleHandle, GetMenuText(*command->menu).GetString(), itemId,
                    kRequestTimeoutMs);
    menuItems.SetItemId(command->buttonId, itemId);
  }
}

bool QVMPropertiesDialog::UpdateConsoleMenuItems(bool enabled) {
  bool allUpdated = true;
  for (const ScanCommandTable::Row* command : kConsoleMenuOrder) {
    if (!MayGoOn()) return false;
    if (!IsMenuItemOffered(command->buttonId)) continue;
    allUpdated &= QvusModifyMenuItem(busModuleHandle, menuItems.GetItemId(command->buttonId),
                                     GetMenuText(*command->menu).GetString(), enabled, false,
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
  const std::optional<int> buttonId = menuItems.FindButtonId(itemId);
  if (!buttonId) return;
  // A greyed item proves nothing: any module can send a selection.
  QueuePolicyJob([this, buttonId = *buttonId] {
    if (ScanCommandTable::OfButton(buttonId).right == CommandRight::Anyone ||
        CanUserChangeSettings()) {
      PressCommandButton(buttonId);
    }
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

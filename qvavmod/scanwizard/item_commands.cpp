// CQAVStatisticsODSPage: the action buttons, the item menu and the details.
#include "qvavmod/scanwizard/scan_page.h"

#include <algorithm>
#include <map>
#include <vector>

#include "framework/library.h"
#include "qvavmod/core/plugin.h"
#include "qvavmod/gui/access_keys.h"
#include "qvavmod/gui/message_box.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/resources/texts.h"
#include "qvavmod/scanwizard/infection_properties_dialog.h"
#include "qvavmod/system/installation.h"

namespace {

// What stands before the text of a cell with an image.
constexpr int kResultIndent = 19;

struct MenuEntry {
  Text text;
  bool enabled = true;
};

// The texts are shared with the buttons and the list cells, so their access keys are chosen here,
// in the order of the menu.
void SetMenuEntries(HMENU menu, const std::map<UINT, MenuEntry>& entries) {
  std::vector<UINT> commands;
  std::vector<CString> texts;
  for (int place = 0, count = GetMenuItemCount(menu); place < count; ++place) {
    // Separators and submenus have no command of their own in the map, so the lookup skips them.
    const UINT command = GetMenuItemID(menu, place);
    const auto entry = entries.find(command);
    if (entry == entries.end()) continue;
    commands.push_back(command);
    texts.push_back(LoadText(entry->second.text));
  }
  // All texts are passed together, since a key can only be kept unique among entries that are
  // known at the same time.
  AddAccessKeys(texts);
  for (size_t index = 0; index < commands.size(); ++index) {
    const UINT state = entries.at(commands[index]).enabled ? MF_ENABLED : MF_GRAYED;
    ModifyMenuA(menu, commands[index], MF_BYCOMMAND | MF_STRING | state, commands[index],
                texts[index].GetString());
  }
}

}  // namespace

// Only what the step needs is asked for: one of the two waits for the policy manager.
ChoiceRights CQAVStatisticsODSPage::ReadChoiceRights() const {
  // OfferForViruses reads only the quarantine right and OfferForSpyware only the one for
  // exclusion, while the table for suspected items needs neither. A right that is not asked for
  // stays false.
  switch (KindOf(wizardStep)) {
    case ItemKind::Virus: return {.quarantine = IsQuarantineFlagSet()};
    case ItemKind::Suspected: return {};
    default: return {.exclusion = GetPlugin().MayUseExtraAction()};
  }
}

void CQAVStatisticsODSPage::ShowActionButtons(bool show) const {
  // All buttons are hidden first, because the previous step may have shown some that this one does
  // not offer.
  for (const ItemCommand& command : GetItemCommands()) ShowItems({command.button}, false);
  if (!show) return;
  const ItemKind kind = KindOf(wizardStep);
  const ChoiceRights rights = ReadChoiceRights();
  for (const ItemCommand& command : GetItemCommands()) {
    const std::optional<CommandOffer> offer = OfferOf(command.button, kind, rights);
    // An offer without a place belongs to the menu only, as Rename does in the virus step when
    // quarantine is on offer.
    if (!offer || !offer->place) continue;
    const Window button = GetDlgItem(command.button);
    // The place is read from the other button's present position. This works step after step
    // because only Quarantine is ever sent to a place other than its own, and no offer names the
    // place of Quarantine.
    button.MoveTo(GetDlgItem(*offer->place).GetRect().TopLeft());
    button.SetText(LoadText(ChoiceLabel(offer->action, kind)));
    button.Enable(offer->enabled);
    ShowItems({command.button}, true);
  }
}

void CQAVStatisticsODSPage::RunItemCommand(int button) {
  if (!IsListStep(wizardStep)) return;
  const std::optional<CommandOffer> offer = OfferOf(button, KindOf(wizardStep), ReadChoiceRights());
  // The offer is worked out anew for each command, so a button that means something else in this
  // step sets the right action, and a disabled command does nothing.
  if (offer && offer->enabled) SetActionForSelection(offer->action);
}

// Records the choice by item id in chosenActions and updates the row; the item itself is not
// changed. Rows that refuse the action keep their earlier choice while the others take the new
// one. If one row accepts, one answers NotAllowed and one Impossible, the first is changed and a
// single message explains Impossible.
void CQAVStatisticsODSPage::SetActionForSelection(uint32_t action) {
  const CString label = LoadText(ChoiceLabel(action, KindOf(wizardStep)));
  const int column = GetActionColumn();
  Refusal worst = Refusal::None;
  reportList.SetRedraw(false);
  for (const int row : reportList.GetSelectedRows()) {
    const DetectedItem* item = GetRowItem(row);
    // Rows with a result are passed over without a message, as there is nothing left to choose for
    // them.
    if (item == nullptr || HasResult(*item)) continue;
    const Refusal refusal = CheckChoice(*item, action);
    worst = std::max(worst, refusal);
    if (refusal != Refusal::None) continue;
    chosenActions[item->id] = action;
    // The late answer to a stopped request may have left its failure here.
    reportList.SetCellImage(row, column, ReportCell::kNoImage);
    reportList.ClearCellLink(row, column);
    reportList.SetItemText(row, column, label);
  }
  // Must come before the early return and the message box, or the list would stay frozen.
  reportList.SetRedraw(true);
  if (worst == Refusal::None) return;
  CMessageBoxDialog(LoadText(RefusalText(worst, action)), LoadText(Text::ScanWizardTitle),
                    MB_ICONHAND, *this)
      .DoModal();
}

void CQAVStatisticsODSPage::OnListClick(const NMITEMACTIVATE& click) {
  const std::optional<ListCell> place = reportList.SubItemHitTest(click.ptAction);
  // Only the action column can hold a failure link; clicks elsewhere merely select.
  if (!place || place->column != GetActionColumn()) return;
  const auto [row, column] = *place;
  CRect rect;
  if (reportList.GetCellImage(row, column) != static_cast<int>(RowImage::Failure) ||
      !reportList.GetCellRect(row, column, LVIR_BOUNDS, rect)) {
    return;
  }
  // The clickable part covers the image and the text, not the whole cell. With the cell starting
  // at 200 and a text 60 wide, it ends before 200 + 19 + 60 = 279.
  const int width = kResultIndent + reportList.GetStringWidth(reportList.GetItemText(row, column));
  // Of several selected rows, the one that was clicked.
  if (click.ptAction.x < rect.left + width ||
      reportList.IsPointOnCellText(row, column, click.ptAction)) {
    ShowRowDetails(row);
  }
}

void CQAVStatisticsODSPage::OnListRightClick() {
  POINT pointer{};
  if (GetCursorPos(&pointer) != FALSE) ShowItemMenu(pointer);
}

// Only for the menu key and Shift+F10: a right click has had its menu by now.
bool CQAVStatisticsODSPage::OnContextMenu(WPARAM control, LPARAM position) {
  constexpr LPARAM kFromKeyboard = -1;
  HWND list = reportList.GetSafeHwnd();
  if (position != kFromKeyboard || reinterpret_cast<HWND>(control) != list) return false;
  const int row = reportList.GetFirstSelectedRow();
  // Scrolls the row into view first, so that the cell rectangle, and with it the menu, lies in the
  // visible part of the list.
  reportList.EnsureVisible(row);
  CRect cell;
  if (!reportList.GetCellRect(row, GetActionColumn(), LVIR_BOUNDS, cell)) return false;
  POINT corner{cell.left, cell.bottom};
  // The rectangle is relative to the list, but ShowItemMenu expects screen coordinates.
  ClientToScreen(list, &corner);
  ShowItemMenu(corner);
  return true;
}

void CQAVStatisticsODSPage::ShowItemMenu(POINT onScreen) {
  if (reportList.GetFirstSelectedRow() == CListCtrl::kNoRow) return;
  // The handle owns the whole menu, including the popup taken from it, and has to live until
  // TrackPopupMenu returns. The command chosen arrives at this page as WM_COMMAND.
  const MenuHandle menu(LoadMenuA(GetOwnModule(), MAKEINTRESOURCEA(IDR_ITEM_MENU)));
  HMENU popup = GetSubMenu(menu.Get(), 0);
  if (popup == nullptr) return;
  ShapeItemMenu(popup);
  TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, onScreen.x, onScreen.y, 0, GetSafeHwnd(),
                 nullptr);
}

void CQAVStatisticsODSPage::ShapeItemMenu(HMENU menu) const {
  const bool choosing = IsListStep(wizardStep);
  const ItemKind kind = KindOf(wizardStep);
  // Outside a list step the rights are not used, so the policy manager is not asked.
  const ChoiceRights rights = choosing ? ReadChoiceRights() : ChoiceRights{};
  std::map<UINT, MenuEntry> entries{{ID_ITEM_DETAILS, {Text::MenuDetails}}};
  for (const ItemCommand& command : GetItemCommands()) {
    const auto menuItem = static_cast<UINT>(command.menuItem);
    const std::optional<CommandOffer> offer = OfferOf(command.button, kind, rights);
    if (choosing && offer) {
      entries[menuItem] = {ChoiceLabel(offer->action, kind), offer->enabled};
    } else {
      DeleteMenu(menu, menuItem, MF_BYCOMMAND);
    }
  }
  // With the actions gone, the separator is at the top.
  if (!choosing) DeleteMenu(menu, 0, MF_BYPOSITION);
  // Comes after all deletions, so that access keys are given only to the entries that remain.
  // Outside a list step that is the details entry alone.
  SetMenuEntries(menu, entries);
}

void CQAVStatisticsODSPage::ShowItemDetails() { ShowRowDetails(reportList.GetFirstSelectedRow()); }

void CQAVStatisticsODSPage::ShowRowDetails(int row) {
  const DetectedItem* item = GetRowItem(row);
  if (item == nullptr) return;
  // The cell texts are passed on because GetItemDetails takes names from them. An image in the
  // action column marks a result; SetActionForSelection removes it, so a row with a new choice no
  // longer counts as showing one.
  const ShownRow shown{
      .firstCell = reportList.GetItemText(row, 0),
      .secondCell = reportList.GetItemText(row, 1),
      .showsResult = reportList.GetCellImage(row, GetActionColumn()) != ReportCell::kNoImage};
  CQAVInfectionPropertiesDialog(*this, GetItemDetails(*item, shown, wizardStep)).DoModal();
}

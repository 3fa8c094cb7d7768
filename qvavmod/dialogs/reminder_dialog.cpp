#include "qvavmod/dialogs/reminder_dialog.h"

#include <utility>

#include "qvavmod/dialogs/update_rules.h"
#include "qvavmod/gui/dialog_look.h"
#include "qvavmod/gui/theme.h"
#include "qvavmod/gui/window_placement.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/resources/texts.h"
#include "qvavmod/system/help.h"

namespace {

constexpr std::pair<int, Text> kFixedTexts[] = {
    {IDC_REMINDER_QUESTION, Text::ReminderQuestion},
    {IDC_REMINDER_YES, Text::ButtonYes},
    {IDC_REMINDER_NO, Text::ButtonNo},
    {IDHELP, Text::ButtonHelp},
};

}  // namespace

CQAVUpdateReminderDialog::CQAVUpdateReminderDialog(const Window& parent, int ageDays)
    : CDialog(IDD_REMINDER, parent), ageDays(ageDays) {}

const MessageMap& CQAVUpdateReminderDialog::GetMessageMap() const {
  static constexpr MessageEntry kEntries[] = {
      on::CtlColor<&CQAVUpdateReminderDialog::OnCtlColor>(),
      on::Message<&CQAVUpdateReminderDialog::OnHelpInfo>(WM_HELP),
      on::Command<&CQAVUpdateReminderDialog::OnYes>(IDC_REMINDER_YES),
      on::Command<&CQAVUpdateReminderDialog::OnNo>(IDC_REMINDER_NO),
      on::Command<&CQAVUpdateReminderDialog::OnHelpButton>(IDHELP),
  };
  static const MessageMap map{&CDialog::GetMessageMap(), kEntries};
  return map;
}

void CQAVUpdateReminderDialog::DoDataExchange() {
  ageLabel.SubclassDlgItem(IDC_REMINDER_AGE, *this);
  remarkLabel.SubclassDlgItem(IDC_REMINDER_REMARK, *this);
}

bool CQAVUpdateReminderDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  SetThemeWindowIcons(*this);
  BindThemedFrame(headerFrame, IDC_REMINDER_FRAME, *this);
  BindPicture(headerPicture, IDC_REMINDER_PICTURE, *this, IDB_WARNING,
              kPictureLeft | kPictureCentreY);
  ShowTexts();
  CentreOnScreenTopmost(*this);
  return true;
}

void CQAVUpdateReminderDialog::ShowTexts() const {
  ageLabel.SetText(ageDays != kUnknownAge ? FormatText(Text::ReminderAgeFormat, ageDays) : "");
  const Text remark = DescribeDatabaseAge(ageDays);
  remarkLabel.SetText(remark != Text::DatabasesCurrent ? LoadText(remark) : "");
  if (ageDays == kUnknownAge) remarkLabel.MoveTo(ageLabel.GetRect().TopLeft());
  for (const auto& [id, text] : kFixedTexts) GetDlgItem(id).SetText(LoadText(text));
}

void CQAVUpdateReminderDialog::OnHelpButton() {
  LaunchGUIHelp(kUserHelp, help_topic::kUpdateReminder);
}

bool CQAVUpdateReminderDialog::OnHelpInfo() {
  OnHelpButton();
  return true;
}

HBRUSH CQAVUpdateReminderDialog::OnCtlColor(HDC dc, Window control, UINT request) {
  return ColourThemedDialog(dc, control, request, headerFrame);
}

// CQAVInfectionPropertiesDialog: the window, its links and its help.
#include "qvavmod/scanwizard/infection_properties_dialog.h"

#include <array>
#include <utility>

#include "framework/path.h"
#include "qvavmod/gui/cursors.h"
#include "qvavmod/gui/dialog_look.h"
#include "qvavmod/gui/theme.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/resources/texts.h"
#include "qvavmod/system/help.h"
#include "qvavmod/system/shell.h"
#include "qvavmod/system/verify_path.h"
#include "qvavmod/system/web_addresses.h"

CQAVInfectionPropertiesDialog::CQAVInfectionPropertiesDialog(const Window& parent,
                                                             ItemDetails details)
    : CDialog(IDD_PROPERTIES, parent), details(std::move(details)) {}

const MessageMap& CQAVInfectionPropertiesDialog::GetMessageMap() const {
  using Dialog = CQAVInfectionPropertiesDialog;
  static constexpr MessageEntry kEntries[] = {
      on::Command<&Dialog::OnSendSampleClicked>(IDC_PROPERTIES_SEND_SAMPLE, STN_CLICKED),
      on::Command<&Dialog::OnHelpButton>(IDHELP),
      on::Command<&Dialog::OnCloseButton>(IDCLOSE),
      on::Command<&Dialog::OnInfectionLinkClicked>(IDC_PROPERTIES_INFECTION_LINK, STN_CLICKED),
      on::Command<&Dialog::OnPathLinkClicked>(IDC_PROPERTIES_PATH_LINK, STN_CLICKED),
      on::SetCursor<&Dialog::OnSetCursor>(),
      on::DrawItem<&Dialog::OnDrawItem>(),
      on::CtlColor<&Dialog::OnCtlColor>(),
      on::Message<&Dialog::OnHelpInfo>(WM_HELP),
  };
  // Built once and shared by all instances, so the entries must hold nothing that belongs to one
  // dialog. The base map is chained in for messages without an entry here.
  static const MessageMap map{&CDialog::GetMessageMap(), kEntries};
  return map;
}

// OnInitDialog sets fonts through these two members and OnInfectionLinkClicked reads its text
// through one, so they must be attached to their controls before either happens.
void CQAVInfectionPropertiesDialog::DoDataExchange() {
  infectionLink.SubclassDlgItem(IDC_PROPERTIES_INFECTION_LINK, *this);
  pathLink.SubclassDlgItem(IDC_PROPERTIES_PATH_LINK, *this);
}

bool CQAVInfectionPropertiesDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  BindThemedFrame(headerFrame, IDC_PROPERTIES_FRAME, *this);
  // The controls do not own a font that is set on them, so the copy lives in a member for as long
  // as they draw with it.
  linkFont = CopyFontUnderlined(infectionLink.GetFont());
  infectionLink.SetFont(linkFont.Get());
  if (IsLink(pathLink)) pathLink.SetFont(linkFont.Get());
  pathLink.SetIsLink(IsLink(pathLink));
  SetThemeWindowIcons(*this);

  SetText(LoadText(Text::PropertiesTitle));
  GetDlgItem(IDC_PROPERTIES_SEND_SAMPLE).SetText(LoadText(Text::SendSample));
  GetDlgItem(IDCLOSE).SetText(LoadText(Text::ButtonClose));
  GetDlgItem(IDHELP).SetText(LoadText(Text::ButtonHelp));
  LayOutRows();
  // The links come first in the tab order, but the box opens as one that Enter closes.
  GotoDlgCtrl(GetDlgItem(IDCLOSE));
  // False keeps the focus just set; with true, Windows would give it to the first control in the
  // tab order.
  return false;
}

// Font, cursor and colour all ask here, so a control cannot look like a link in one respect only.
// The path is a link unless noAction is set.
bool CQAVInfectionPropertiesDialog::IsLink(const Window& control) const {
  switch (control.GetId()) {
    case IDC_PROPERTIES_INFECTION_LINK: return true;
    case IDC_PROPERTIES_PATH_LINK: return !details.noAction;
    case IDC_PROPERTIES_SEND_SAMPLE: return control.IsShown();
    default: return false;
  }
}

// A suspected item has one topic whatever its result. The other kinds switch to a second topic
// once there is a result text, and a score text is what marks an item as spyware.
const char* CQAVInfectionPropertiesDialog::GetHelpTopic() const {
  if (details.suspected) return help_topic::kSuspectedDetails;
  if (details.resultText.IsEmpty()) {
    return IsSpyware() ? help_topic::kSpywareDetails : help_topic::kVirusDetails;
  }
  return IsSpyware() ? help_topic::kSpywareDetailsWithResult : help_topic::kVirusDetailsWithResult;
}

void CQAVInfectionPropertiesDialog::OnHelpButton() { LaunchGUIHelp(kUserHelp, GetHelpTopic()); }

bool CQAVInfectionPropertiesDialog::OnHelpInfo() {
  OnHelpButton();
  return true;
}

// The address is built from the text that the link shows, so whatever changes that text also
// changes the page that opens.
void CQAVInfectionPropertiesDialog::OnInfectionLinkClicked() {
  OpenWithShell(BuildDescriptionUrl(infectionLink.GetText()));
}

// Only ever a folder: to open the detected file would be to run it.
void CQAVInfectionPropertiesDialog::OnPathLinkClicked() {
  // Repeats the test in IsLink, so that a click on a path not shown as a link does nothing.
  if (details.noAction) return;
  // For spyware the last part is cut off, so C:\Dir\a.exe leads to C:\Dir; for other items
  // objectPath is used as it stands.
  const CString folder = IsSpyware() ? FolderOf(details.objectPath) : details.objectPath;
  std::array<char, MAX_PATH> mended{};
  // A Windows file name cannot contain '?'; conversion to the ANSI code page leaves it for a
  // character that the page lacks. Such a path is opened only if VerifyPath succeeds, and then
  // from the buffer.
  if (!folder.Contains('?')) {
    OpenExistingFolder(folder);
  } else if (VerifyPath(folder, mended, false)) {
    OpenExistingFolder(mended.data());
  }
}

// The cursor is touched only over a link; elsewhere false leaves it to the default handling.
bool CQAVInfectionPropertiesDialog::OnSetCursor(Window underPointer) {
  return IsLink(underPointer) && ShowHandCursor();
}

bool CQAVInfectionPropertiesDialog::OnDrawItem(const DRAWITEMSTRUCT& item) {
  return item.CtlID == IDC_PROPERTIES_SEPARATOR && DrawSeparator(item);
}

// Windows does not free the brush returned here, so it must not be created anew for each message
// without an owner.
HBRUSH CQAVInfectionPropertiesDialog::OnCtlColor(HDC dc, Window control, UINT request) {
  return IsLink(control) ? ColourLink(dc, linkFont.Get())
                         : ColourThemedDialog(dc, control, request, headerFrame);
}

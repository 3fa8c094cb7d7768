/*
 * Builds a message box whose size, icon and buttons follow from its text and its MB_ flags.
 * OnInitDialog binds the picture and the frame, then ShowText sets the text and grows the box,
 * SetUpButtons labels the buttons and picks the default, and ShowAsAsked shows the result.
 * SetMessage and SetText repeat the steps they need while the box is open. A click looks its
 * answer up in the present flags, so labels and results come from one table. The progress box
 * makes its bar before these steps and disables its button after them.
 */
#include "qvavmod/gui/message_box.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "qvavmod/gui/dialog_look.h"
#include "qvavmod/gui/font_scale.h"
#include "qvavmod/gui/text_fit.h"
#include "qvavmod/gui/theme.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/resources/texts.h"
#include "qvavmod/system/resource_handler.h"
#include "qvavmod/system/web_addresses.h"

namespace {

constexpr int kProgressFirst = 1;
constexpr int kProgressLast = 30;
// The bar starts a little filled. From 3, 27 steps of 1 reach the end at 30.
constexpr int kProgressStart = 3;
constexpr int kGapAboveProgress = 4;

struct Answer {
  Text label;
  int result;
};

// A box with a single button uses the second one, so that is always there and the first is
// optional.
struct Answers {
  std::optional<Answer> first;
  Answer second;
};

Answers GetAnswers(UINT flags) {
  constexpr Answer kOk{Text::ButtonOk, IDOK};
  switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {kOk, {Text::ButtonCancel, IDCANCEL}};
    case MB_YESNO: return {Answer{Text::ButtonYes, IDYES}, {Text::ButtonNo, IDNO}};
    default: return {std::nullopt, kOk};
  }
}

// False for the show commands that leave the active window as it is.
bool Activates(int showCommand) {
  return showCommand != SW_SHOWNOACTIVATE && showCommand != SW_SHOWMINNOACTIVE &&
         showCommand != SW_SHOWNA;
}

void Enlarge(const Window& window, int dx, int dy) {
  const CRect rect = window.GetRect();
  window.Resize(rect.Width() + dx, rect.Height() + dy);
}

}  // namespace

CMessageBoxDialog::CMessageBoxDialog(CString text, CString caption, UINT flags, const Window& owner,
                                     int showCommand, int /*reserved*/)
    : CDialog(IDD_MESSAGE, owner),
      caption(std::move(caption)),
      text(std::move(text)),
      flags(flags),
      showCommand(showCommand) {
  SetIconBitmapFromFlags();
  frame.SetCaption("");
}

// Defined here, where CResourceHandler is a complete type, which the unique_ptr needs to delete
// it.
CMessageBoxDialog::~CMessageBoxDialog() = default;

void CMessageBoxDialog::SetText(const CString& replacement) {
  text = replacement;
  // Before the box exists the text is just kept, and OnInitDialog shows it.
  if (!Exists()) return;
  ShowText();
  Update();
}

// The flags change first, since the icon and the buttons are derived from them. The text comes
// last and also works without a window.
void CMessageBoxDialog::SetMessage(const CString& replacement, UINT newFlags) {
  flags = newFlags;
  SetIconBitmapFromFlags();
  if (Exists()) {
    if (picture.Exists() && bitmapId != 0) {
      picture.SetBitmap(resourceHandler.get(), bitmapId, 0, kMagentaKey,
                        kPictureLeft | kPictureTop);
      picture.Send(WM_SIZE);
    }
    picture.Show(bitmapId != 0);
    SetUpButtons();
  }
  SetText(replacement);
}

const MessageMap& CMessageBoxDialog::GetMessageMap() const {
  static constexpr MessageEntry kEntries[] = {
      on::Command<&CMessageBoxDialog::OnFirstButton>(IDC_MESSAGE_FIRST_BUTTON),
      on::Command<&CMessageBoxDialog::OnSecondButton>(IDC_MESSAGE_SECOND_BUTTON),
      on::CtlColor<&CMessageBoxDialog::OnCtlColor>(),
  };
  static const MessageMap map{&CDialog::GetMessageMap(), kEntries};
  return map;
}

void CMessageBoxDialog::DoDataExchange() {
  firstButton.SubclassDlgItem(IDC_MESSAGE_FIRST_BUTTON, *this);
  secondButton.SubclassDlgItem(IDC_MESSAGE_SECOND_BUTTON, *this);
}

bool CMessageBoxDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  Window::SetText(caption);
  if (!resourceHandler) resourceHandler = CResourceHandler::Create();
  // Without an icon, or if the picture cannot be bound, its control is hidden.
  if (bitmapId == 0 || !BindPicture(picture, IDC_MESSAGE_PICTURE, *this, bitmapId,
                                    kPictureLeft | kPictureTop, resourceHandler.get())) {
    GetDlgItem(IDC_MESSAGE_PICTURE).Show(false);
  }
  SetThemeWindowIcons(*this);
  BindThemedFrame(frame, IDC_MESSAGE_FRAME, *this);
  // The text may enlarge the box and move the buttons, so this is done before the box is shown.
  ShowText();
  SetUpButtons();
  ShowAsAsked();
  // False keeps the focus that SetUpButtons has set. True would let the system choose the control.
  return false;
}

// Enlarges the box until the text fits, within the work area. If the label is 300 wide, the box
// 360 and the screen 1000, the label may grow to 300 + 640 = 940, and the widths tried are 300,
// 600, 900 and 940. It stops at the first width whose height fits. The box never shrinks here, so
// a shorter text leaves its size alone.
void CMessageBoxDialog::GrowToFitText() {
  const CRect area = GetDlgItem(IDC_MESSAGE_TEXT).GetClientRect();
  // The loop below widens by this width, and with 0 it might never end.
  if (area.Width() <= 0) return;
  CRect screen;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &screen, 0);
  const CRect box = GetWindowRect();
  const int mostWidth = area.Width() + std::max(0, screen.Width() - box.Width());
  const int mostHeight = area.Height() + std::max(0, screen.Height() - box.Height());

  // Taller first, then wider. The buttons stay on the screen, whatever the text.
  int width = area.Width();
  int height = MeasureMessageHeight(width);
  while (height > mostHeight && width < mostWidth) {
    width = std::min(width + area.Width(), mostWidth);
    height = MeasureMessageHeight(width);
  }
  // The lower bound is the present height, so the change is never negative. The upper one is at
  // least as large, which std::clamp requires.
  GrowBy(width - area.Width(), std::clamp(height, area.Height(), mostHeight) - area.Height());
  // A progress bar paints itself at each step, and may get in before the frame does.
  frame.SetExcludedWindow(GetDlgItem(IDC_MESSAGE_PROGRESS));
}

void CMessageBoxDialog::SetIconBitmapFromFlags() {
  switch (flags & MB_ICONMASK) {
    case MB_ICONINFORMATION: bitmapId = IDB_INFORMATION; break;
    case MB_ICONEXCLAMATION: bitmapId = IDB_WARNING; break;
    case MB_ICONHAND: bitmapId = IDB_ERROR; break;
    case MB_ICONQUESTION: bitmapId = IDB_QUESTION; break;
    // 0 stands for no picture.
    default: bitmapId = 0;
  }
}

void CMessageBoxDialog::ShowText() {
  const Window label = GetDlgItem(IDC_MESSAGE_TEXT);
  const bool hasLink = text.Contains(kLinkMarker);
  if (hasLink) linkList.SubclassDlgItem(IDC_MESSAGE_TEXT, *this);
  const CString linkWords = LoadText(Text::SendSampleLink);
  // True from the first text with a link onwards, also when the present text has none. The list
  // then draws plain text, as it has no items.
  if (linkList.Exists()) {
    linkList.SetTitle(text);
    linkList.ClearItems();
    // A text that has lost its link stays bound, but is no stop for Tab, and leaves Enter to the
    // default button.
    linkList.SetIsLink(hasLink);
    if (hasLink) {
      linkList.AddItem(linkWords, kLinkMarker, GetSampleSubmissionUrl(GetUiLanguageName()), "");
    }
  }
  // The style breaks a path that is longer than a line. A link list draws its title, not this text,
  // but a screen reader finds it here.
  label.ModifyStyle(0, SS_EDITCONTROL);
  // The label gets its text before the box grows, because MeasureMessageHeight reads a plain
  // label's text back from the window.
  SetLabelText(label, text.Replaced(kLinkMarker, linkWords));
  GrowToFitText();
}

int CMessageBoxDialog::MeasureMessageHeight(int width) const {
  const Window label = GetDlgItem(IDC_MESSAGE_TEXT);
  // Each branch measures as the control will paint: the link list by its own layout, a plain label
  // by the wrapping of its text.
  return linkList.Exists() ? linkList.MeasureHeight(width)
                           : MeasureWrappedHeight(label, label.GetText(), width);
}

// The box, its frame and the text take up the whole growth. The buttons keep their distance from
// the lower right corner, while the progress bar moves down and keeps its left edge and width. The
// box is then centred again for its new size.
void CMessageBoxDialog::GrowBy(int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  Enlarge(*this, dx, dy);
  Enlarge(frame, dx, dy);
  Enlarge(GetDlgItem(IDC_MESSAGE_TEXT), dx, dy);
  GetDlgItem(IDC_MESSAGE_PROGRESS).MoveBy(0, dy);
  firstButton.MoveBy(dx, dy);
  secondButton.MoveBy(dx, dy);
  CenterWindow();
  RedrawWindow(GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CMessageBoxDialog::SetUpButtons() {
  const Answers answers = GetAnswers(flags);
  if (answers.first) firstButton.SetText(LoadText(answers.first->label));
  firstButton.Show(answers.first.has_value());
  secondButton.SetText(LoadText(answers.second.label));

  // MB_OKCANCEL with MB_DEFBUTTON2 makes Cancel the default, and without it OK. A lone button is
  // the default in either case.
  const bool secondIsDefault = !answers.first || (flags & MB_DEFBUTTON2) != 0;
  const CButton& preferred = secondIsDefault ? secondButton : firstButton;
  SetDefaultButton(preferred.GetId());
  GotoDlgCtrl(preferred);
}

void CMessageBoxDialog::ShowAsAsked() {
  ShowWindow(showCommand);
  if (!Activates(showCommand)) return;
  // A command that activates may also minimise. The box is then restored, so that the user sees
  // it.
  ShowWindow(SW_SHOWNORMAL);
  Enable();
  ForceToForeground();
}

void CMessageBoxDialog::OnFirstButton() {
  // A box with one button has no first answer, and the command is then ignored.
  if (const std::optional<Answer> answer = GetAnswers(flags).first) EndDialog(answer->result);
}

void CMessageBoxDialog::OnSecondButton() { EndDialog(GetAnswers(flags).second.result); }

HBRUSH CMessageBoxDialog::OnCtlColor(HDC dc, Window /*control*/, UINT request) {
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  if (request == WM_CTLCOLORDLG) return GetDialogBackgroundBrush();
  // Buttons and other controls that are not statics get the system's window colours.
  if (request != WM_CTLCOLORSTATIC) {
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    return GetSysColorBrush(COLOR_WINDOW);
  }
  // The text lies on the box's own ground.
  SetTextColor(dc, GetGroundTextColour());
  return ColourTransparent(dc);
}

CProgressMessageBox::CProgressMessageBox(CString text, CString caption, UINT flags,
                                         const Window& owner, const CRect& barRect, int showCommand,
                                         int reserved)
    : CMessageBoxDialog(std::move(text), std::move(caption), flags, owner, showCommand, reserved),
      barRect(barRect) {}

bool CProgressMessageBox::OnInitDialog() {
  // The bar and the smaller text come first, so that the box grows for the text only once, and
  // moves the bar with its buttons.
  const CRect bar = ScaleToFont(*this, barRect);
  progressBar.Create(bar, *this, IDC_MESSAGE_PROGRESS);
  progressBar.SetRange(kProgressFirst, kProgressLast);
  progressBar.SetStep(1);
  progressBar.SetPos(kProgressStart);
  const Window label = GetDlgItem(IDC_MESSAGE_TEXT);
  const CRect area = label.GetRect();
  // The label ends 4 above the bar: with the bar at 80 and the label at 10, it becomes 66 high. A
  // bar that lies higher than the label gives 0, not a negative height.
  label.Resize(area.Width(), std::max<int>(0, bar.top - kGapAboveProgress - area.top));
  CMessageBoxDialog::OnInitDialog();

  // Escape needs the focus to be on a control that is enabled.
  if (GetFocus() == secondButton.GetSafeHwnd()) SetFocus(label.GetSafeHwnd());
  // Comes after the common steps, which may give this button the focus. A disabled window that has
  // the focus would get no keys.
  secondButton.Enable(false);
  return false;
}

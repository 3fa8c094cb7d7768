// CQAVStatisticsODSPage: pictures, fonts and colours.
#include "qvavmod/scanwizard/scan_page.h"

#include <algorithm>
#include <utility>

#include "qvavmod/gui/cursors.h"
#include "qvavmod/gui/dialog_look.h"
#include "qvavmod/gui/theme.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/resources/texts.h"

namespace {

// Dresses the scan page when its dialog is created and answers the messages that colour and paint
// it. OnInitDialog runs the set-up steps in an order that matters: the panel picture is bound
// before the frame measures it, and the counter rows are measured only after the texts and steps
// are in place. What the set-up leaves in members, such as the accent colour, the frame and the
// panel picture, is what OnCtlColor later paints with, so these have to live as long as the page.
constexpr int kMarkerLift = 2;
constexpr int kCaptionOffset = 20;
constexpr int kPanelMargin = 5;

constexpr std::pair<int, Text> kFixedTexts[] = {
    {IDC_SCAN_TITLE, Text::StepScan},
    {IDC_SCAN_TYPE_LABEL, Text::LabelScan},
    {IDC_SCAN_TYPE, Text::ScanTypeUnknown},
    {IDC_SCAN_TARGET_LABEL, Text::LabelTarget},
    {IDC_SCAN_STATUS_LABEL, Text::LabelStatus},
    {IDC_SCAN_SCANNED_LABEL, Text::LabelScanned},
    {IDC_SCAN_SKIPPED_LABEL, Text::LabelSkipped},
    {IDC_SCAN_SHOW_REPORT, Text::ButtonShowReport},
    {IDC_SCAN_BACK, Text::ButtonBack},
    {IDC_SCAN_NEXT, Text::ButtonNext},
    {IDCANCEL, Text::ButtonStop},
    {IDHELP, Text::ButtonHelp},
};

// Searches kStepPlaces, so a place added to that table is recognised here without a change.
bool IsStepLabel(int id) {
  return std::ranges::any_of(kStepPlaces,
                             [id](const StepPlace& place) { return place.label == id; });
}

}  // namespace

bool CQAVStatisticsODSPage::OnInitDialog() {
  SetUpPictures();
  SetUpFrame();
  SetText(LoadText(Text::ScanWizardTitle));
  accentColour = GetThemeSlotColor(ThemeSlot::Heading);
  SetThemeWindowIcons(*this);
  SetUpTexts();
  SetUpSteps();

  const auto topOf = [this](int id) -> int { return GetDlgItem(id).GetRect().top; };
  const int second = topOf(IDC_SCAN_SPYWARE_LABEL);
  const int third = topOf(IDC_SCAN_RISKWARE_LABEL);
  // Three rows are measured and the fourth is extrapolated from the gap between the second and the
  // third: tops of 120 and 140 put the fourth row at 160.
  rowTops = {topOf(IDC_SCAN_VIRUS_LABEL), second, third, third + (third - second)};
  ShowCounterRows(true);

  SetDefaultButton(IDCANCEL);
  GotoDlgCtrl(GetDlgItem(IDCANCEL));
  LoadShlwapi();
  UpdateCounters(true);
  CDialog::OnInitDialog();
  // False tells the dialog manager that the focus has been set already, here on IDCANCEL; true
  // would let it pick the control itself.
  return false;
}

void CQAVStatisticsODSPage::SetUpPictures() {
  if (!resourceHandler) resourceHandler = CResourceHandler::Create();
  const CResourceHandler* handler = resourceHandler.get();
  BindPicture(sidePicture, IDC_SCAN_SIDE_PICTURE, *this, IDB_SCAN_SIDE, kPictureLeft, handler);
  BindPicture(panelPicture, IDC_SCAN_PANEL_PICTURE, *this, IDB_SCAN_PANEL, kPictureStretch,
              handler);
  // Create can leave the handler null. The panel picture is then hidden, which also makes
  // IsOnPanelPicture false for every control, so OnCtlColor paints no picture behind them.
  if (handler == nullptr) panelPicture.Show(false);

  for (size_t place = 0; place < kStepPlaces.size(); ++place) {
    BindPicture(stepMarkers[place], kStepPlaces[place].marker, *this, IDB_STEP_MARKER,
                kPictureRight | kPictureBottom, handler);
    // Negative y is up: a marker bound at top 50 ends at 48.
    stepMarkers[place].MoveBy(0, -kMarkerLift);
  }
}

void CQAVStatisticsODSPage::SetUpFrame() {
  BindThemedFrame(captionFrame, IDC_SCAN_FRAME, *this);
  captionFrame.SetCaptionOffset(kCaptionOffset);
  captionFrame.SetFillClient(true);

  int width = 0;
  int height = 0;
  // The margin comes off both sides, so a picture 10 pixels wide would leave no area at all, and
  // one 11 pixels wide leaves a single pixel.
  if (panelPicture.GetBitmapSize(width, height) && width > 2 * kPanelMargin &&
      height > 2 * kPanelMargin) {
    // Created without WS_VISIBLE: the window only lends its rectangle to the frame. ShowList puts
    // the report list in its place and brings it back when the list is hidden.
    excludedArea.CreateEx(0, WC_STATICA, "", WS_CHILD,
                          panelPicture.GetRect().Deflated(kPanelMargin), *this,
                          IDC_SCAN_EXCLUDED_AREA);
    captionFrame.SetExcludedWindow(excludedArea);
  }
}

void CQAVStatisticsODSPage::SetUpTexts() {
  for (const auto& [id, text] : kFixedTexts) SetItemText(id, text);
  SetItemText(IDC_SCAN_TARGET, targetCaption);
  SetItemText(IDC_SCAN_CURRENT_OBJECT, "");
  ShowItems({IDC_SCAN_SKIPPED_LABEL, IDC_SCAN_SKIPPED_COUNT}, false);

  GetDlgItem(IDC_SCAN_TITLE).SetFont(titleFont.Get());
  // Taken from the control's own font before that is replaced below. Windows controls keep the
  // handle and not a copy, so the font is held in a member and must outlive them.
  boldFont = CopyFontWithWeight(GetDlgItem(IDC_SCAN_STATUS).GetFont(), FW_BOLD);
  for (const int id : {IDC_SCAN_STATUS, IDC_SCAN_SCANNED_LABEL, IDC_SCAN_SCANNED_COUNT,
                       IDC_SCAN_SKIPPED_LABEL, IDC_SCAN_SKIPPED_COUNT}) {
    GetDlgItem(id).SetFont(boldFont.Get());
  }
}

void CQAVStatisticsODSPage::SetUpSteps() {
  stepFont = CopyFontWithWeight(GetDlgItem(IDC_SCAN_STEP_2).GetFont(), FW_BOLD);
  SetStepLabel(IDC_SCAN_STEP_1, LoadText(Text::StepScan), true);
  SetStepLabel(IDC_SCAN_STEP_2, LoadText(Text::StepViruses), false);
  SetStepLabel(IDC_SCAN_STEP_3, LoadText(Text::StepSpyware), false);
  SetStepLabel(IDC_SCAN_STEP_4, LoadText(Text::StepFinish), false);
}

bool CQAVStatisticsODSPage::IsOnPanelPicture(const Window& control) const {
  // The top left corner alone decides, so a control that starts on the picture and reaches beyond
  // it still counts as being on it.
  return panelPicture.IsShown() && panelPicture.GetRect().Contains(control.GetRect().TopLeft());
}

HBRUSH CQAVStatisticsODSPage::OnCtlColor(HDC dc, Window control, UINT request) {
  // The themed brush is returned in every case; the branches below change only the device context,
  // and the first one that matches wins.
  HBRUSH brush = ColourThemedDialog(dc, control, request, captionFrame);
  if (request != WM_CTLCOLORSTATIC) return brush;
  const int id = control.GetId();
  if (id == IDC_SCAN_TITLE || id == IDC_SCAN_STATUS) {
    SetTextColor(dc, accentColour);
  } else if (IsStepLabel(id) && control.GetFont() != boldFont.Get()) {
    SetTextColor(dc, ReadableOn(GetThemeSlotColor(ThemeSlot::DialogBackground),
                                GetSysColor(COLOR_GRAYTEXT)));
  } else if (id == IDC_SCAN_INFO_TEXT && GetDlgItem(IDC_SCAN_INFO_PANEL).IsShown()) {
    // On the panel, in the system's info colours.
    SetTextColor(dc, ReadableOn(GetSysColor(COLOR_INFOBK), GetSysColor(COLOR_INFOTEXT)));
  } else if (IsOnPanelPicture(control) && NeedsPaintedBackground(control)) {
    panelPicture.DrawChildBackground(dc, control);
  }
  return brush;
}

bool CQAVStatisticsODSPage::OnDrawItem(const DRAWITEMSTRUCT& item) {
  switch (item.CtlID) {
    case IDC_SCAN_TITLE_SEPARATOR:
    case IDC_SCAN_COUNTER_SEPARATOR: return DrawSeparator(item);
    case IDC_SCAN_INFO_PANEL:
      // Requests that only report a change of focus or selection are passed back as not handled,
      // as the panel looks the same in either state.
      if ((item.itemAction & ODA_DRAWENTIRE) == 0) return false;
      FillSolidRect(item.hDC, item.rcItem, GetSysColor(COLOR_INFOBK));
      return true;
    default: return false;
  }
}

bool CQAVStatisticsODSPage::OnSetCursor(Window underPointer) {
  // Comes first so that the wait cursor covers the whole page, the link included. Returning true
  // keeps default processing from setting another cursor.
  if (reportAwaited) {
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    return true;
  }
  return underPointer.GetId() == IDC_SCAN_LINK && underPointer.IsVisible() && ShowHandCursor();
}

// CQAVInfectionPropertiesDialog: the rows of each layout.
#include "qvavmod/scanwizard/infection_properties_dialog.h"

#include <algorithm>

#include "framework/path.h"
#include "qvavmod/gui/font_scale.h"
#include "qvavmod/gui/shell_paths.h"
#include "qvavmod/gui/text_fit.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/resources/texts.h"
#include "qvavmod/system/shell.h"
#include "qvavmod/system/web_addresses.h"

namespace {

// In pixels of the normal dialog font. The template has the rows where a virus needs them.
constexpr int kSpywareFileDrop = 72;
constexpr int kSpywarePathDrop = 63;
constexpr int kSpywareOutcomeDrop = 42;
constexpr int kSuspectedPathDrop = 2;
constexpr int kSuspectedSeparatorDrop = 5;
constexpr int kExplanationLabelRise = 7;
constexpr int kExplanationIndent = 3;
constexpr int kExplanationDrop = 14;
constexpr int kExplanationHeight = 100;
constexpr int kRoomForLink = 20;
constexpr int kGapBelowRows = 12;

// A label and its value.
class Row {
 public:
  struct Ids {
    int label;
    int value;
  };

  // Row finds its two controls once and keeps no other state. A Row can therefore be built on the
  // spot from its ids, and two of them made from the same ids act on the same controls.
  Row(const Window& dialog, Ids ids)
      : label(dialog.GetDlgItem(ids.label)), value(dialog.GetDlgItem(ids.value)) {}

  void Show(Text labelText, const CString& valueText) const {
    label.SetText(LoadText(labelText));
    value.SetText(valueText);
    label.Show();
    value.Show();
  }
  void Hide() const {
    label.Show(false);
    value.Show(false);
  }
  // The distance is given in pixels of the normal font and scaled here, so callers must not scale
  // it first. Label and value move by the same amount and keep their offset to each other.
  void MoveDown(int pixels) const {
    const int distance = ScaleHeightToFont(label.GetParent(), pixels);
    label.MoveBy(0, distance);
    value.MoveBy(0, distance);
  }
  // Only the top left corners are taken over; both controls keep their own size. The position is
  // read at the time of the call, so the other row must still be where its place is wanted.
  void MoveOnto(const Row& other) const {
    label.MoveTo(other.label.GetRect().TopLeft());
    value.MoveTo(other.value.GetRect().TopLeft());
  }

  Window label;
  Window value;
};

constexpr Row::Ids kInfection{IDC_PROPERTIES_INFECTION_LABEL, IDC_PROPERTIES_INFECTION_LINK};
constexpr Row::Ids kType{IDC_PROPERTIES_TYPE_LABEL, IDC_PROPERTIES_TYPE};
constexpr Row::Ids kScore{IDC_PROPERTIES_SCORE_LABEL, IDC_PROPERTIES_SCORE};
constexpr Row::Ids kDescription{IDC_PROPERTIES_DESCRIPTION_LABEL, IDC_PROPERTIES_DESCRIPTION};
constexpr Row::Ids kIncludedIn{IDC_PROPERTIES_INCLUDED_IN_LABEL, IDC_PROPERTIES_INCLUDED_IN};
constexpr Row::Ids kFile{IDC_PROPERTIES_FILE_LABEL, IDC_PROPERTIES_FILE};
constexpr Row::Ids kPath{IDC_PROPERTIES_PATH_LABEL, IDC_PROPERTIES_PATH_LINK};
constexpr Row::Ids kAction{IDC_PROPERTIES_ACTION_LABEL, IDC_PROPERTIES_ACTION};
constexpr Row::Ids kResult{IDC_PROPERTIES_RESULT_LABEL, IDC_PROPERTIES_RESULT};
constexpr Row::Ids kReason{IDC_PROPERTIES_REASON_LABEL, IDC_PROPERTIES_REASON};

// A key that matches none of the three, an empty one included, gets the text about a hidden file.
Text DescribeStealthKind(const CString& key) {
  if (key == "Stealth_application") return Text::AboutHiddenApplication;
  if (key == "Stealth_process") return Text::AboutHiddenProcess;
  return key == "Stealth_drive" ? Text::AboutHiddenDrive : Text::AboutHiddenFile;
}

}  // namespace

// Takes the part between the first blank after the opening bracket and the next closing bracket.
// In "a.zip[b c.txt]" the bracket is at 5, the blank at 7 and the end at 13, so Mid(8, 5) gives
// "c.txt". Blanks before the bracket do not count. If one of the three is missing, the result is
// false and the suffix stays empty.
bool FormatBracketSuffix(const CString& text, CString& suffix) {
  suffix.Empty();
  const int open = text.Find('[');
  if (open == CString::kNotFound) return false;
  const int blank = text.Find(' ', open);
  if (blank == CString::kNotFound) return false;
  const int close = text.Find(']', blank);
  if (close == CString::kNotFound) return false;
  suffix = Format("%s %s", LoadText(Text::InsideArchive), text.Mid(blank + 1, close - blank - 1));
  return true;
}

// The order matters. Suspected rows are rearranged before they are filled, ShowOutcome then hides
// what does not apply, and FitToRows comes last because it measures the texts and the visibility
// that the others have left. A suspected item has the key of its stealth kind in typeText, so its
// type row shows the infection name instead.
void CQAVInfectionPropertiesDialog::LayOutRows() {
  if (IsSpyware()) {
    ShowSpywareRows();
  } else {
    if (details.suspected) ArrangeSuspectedRows();
    ShowVirusRows();
  }
  Row(*this, kType)
      .Show(Text::LabelType, details.suspected ? details.infectionName : details.typeText);
  ShowOutcome();
  FitToRows();
}

void CQAVInfectionPropertiesDialog::ShowSpywareRows() {
  Row(*this, kInfection).Show(Text::LabelName, details.infectionName);
  // GetItemDetails gives a spyware-type item without a score a single space, not an empty text, so
  // the comparison has to be with that constant.
  if (details.scoreText != kBlankScore) {
    Row(*this, kScore).Show(Text::LabelScore, details.scoreText);
  }
  FillTypeNameMap();
  descriptionText = DescribeSpywareType(typeTextMap, details.typeKey);
  Row(*this, kDescription).Show(Text::LabelDescription, descriptionText);
  ShowIncludedIn();
  ShowSpywareLocation();
  // Without an outcome ShowOutcome hides the separator and the three rows below, so they need no
  // new place.
  if (!details.done) return;
  GetDlgItem(IDC_PROPERTIES_SEPARATOR).MoveBy(0, ScaleHeightToFont(*this, kSpywareOutcomeDrop));
  for (const Row::Ids ids : {kAction, kResult, kReason}) {
    Row(*this, ids).MoveDown(kSpywareOutcomeDrop);
  }
}

void CQAVInfectionPropertiesDialog::ShowIncludedIn() {
  LoadBundleCatalogue();
  const std::optional<CString> programs = FindBundledPrograms(bundleMap, details.infectionName);
  // The full list stays in the member, while the label gets only as much of it as fits.
  includedInText = programs.value_or("");
  const Row row(*this, kIncludedIn);
  row.Show(Text::LabelIncludedIn, ShortenToLabel(row.value, includedInText));
  // Row::Show has just made both controls visible, so this must come after it. With no program
  // found the label stays and only the value goes.
  row.value.Show(programs.has_value());
}

void CQAVInfectionPropertiesDialog::ShowSpywareLocation() {
  const Row file(*this, kFile);
  const Row path(*this, kPath);
  // A spyware-type item whose name is not a location has an empty path here, and a text without a
  // backslash has no folder to show. Otherwise C:\Tools\a.exe is split into a.exe for the file row
  // and its folder for the path row.
  if (!details.objectPath.Contains('\\')) {
    file.Hide();
    path.Hide();
    return;
  }
  file.Show(Text::LabelFile, ShortenPathToLabel(file.value, FileNameOf(details.objectPath)));
  path.Show(Text::LabelPath, FolderOf(details.objectPath));
  file.MoveDown(kSpywareFileDrop);
  path.MoveDown(kSpywarePathDrop);
}

void CQAVInfectionPropertiesDialog::ArrangeSuspectedRows() {
  const Row file(*this, kFile);
  const Row path(*this, kPath);
  const Row type(*this, kType);
  const Window separator = GetDlgItem(IDC_PROPERTIES_SEPARATOR);
  // Kept before the separator moves: the explanation further down is placed where the separator
  // used to be.
  const CRect line = separator.GetRect();

  // Each takes the place of one that has not moved yet.
  separator.MoveTo(path.label.GetRect().Offset(0, kSuspectedSeparatorDrop).TopLeft());
  // A chain of moves: the separator has left for the path's place, the path goes to the type's,
  // the type to the file's and the file to that of the infection row, which ShowVirusRows hides
  // for suspected items. In another order a row would land on one that has already moved, and two
  // rows would overlap.
  path.MoveOnto(type);
  path.MoveDown(kSuspectedPathDrop);
  type.MoveOnto(file);
  file.MoveOnto(Row(*this, kInfection));
  if (details.done) return;

  // Until there is an outcome, the reason's controls explain the kind of item.
  const Row explanation(*this, kReason);
  const int top = line.top + ScaleHeightToFont(*this, kExplanationDrop);
  // The label starts 7 pixels above the old top of the separator and the text 14 below it, both
  // scaled to the font. ShowOutcome leaves these controls visible for a suspected item that is not
  // done.
  explanation.label.MoveTo(line.TopLeft());
  explanation.label.MoveBy(0, -ScaleHeightToFont(*this, kExplanationLabelRise));
  explanation.value.SetRect(
      CRect(line.left + kExplanationIndent, top, line.right, top + kExplanationHeight));
  explanation.Show(Text::LabelDescription, LoadText(DescribeStealthKind(details.typeText)));
}

void CQAVInfectionPropertiesDialog::ShowVirusRows() {
  if (details.suspected) {
    Row(*this, kInfection).Hide();
  } else {
    Row(*this, kInfection).Show(Text::LabelInfection, details.infectionName);
  }
  const Row file(*this, kFile);
  file.Show(details.suspected ? Text::LabelSuspectedItem : Text::LabelFile,
            ShortenPathToLabel(file.value, details.objectName));
  Row(*this, kPath).Show(Text::LabelPath, details.objectPath);
  if (!ShellPaths().SetDlgItemPath(*this, IDC_PROPERTIES_PATH_LINK, details.objectPath)) return;

  // A plain folder may have brackets in its name too.
  CString insideArchive;
  // The text is tested first, so the disk is asked only about paths that have a bracket part. If
  // both conditions hold, the link shows the place inside the archive instead of the path.
  if (FormatBracketSuffix(details.objectPath, insideArchive) &&
      !IsExistingFolder(details.objectPath)) {
    pathLink.SetText(insideArchive);
  }
}

void CQAVInfectionPropertiesDialog::ShowOutcome() {
  const Row action(*this, kAction);
  const Row result(*this, kResult);
  action.Show(Text::LabelAction, details.actionText);
  result.Show(Text::LabelResult, details.resultText);
  if (details.done) {
    ShowReason();
    return;
  }
  action.Hide();
  result.Hide();
  // For a suspected item the reason's controls already hold the explanation from
  // ArrangeSuspectedRows, and the separator has its new place, so both must stay.
  if (details.suspected) return;
  GetDlgItem(IDC_PROPERTIES_SEPARATOR).Show(false);
  Row(*this, kReason).Hide();
}

void CQAVInfectionPropertiesDialog::ShowReason() {
  const Row row(*this, kReason);
  if (details.reasonText.IsEmpty()) {
    row.Hide();
    return;
  }
  // A link list draws its title, not this text, but a screen reader finds it here.
  const CString linkWords = LoadText(Text::SendSampleLink);
  row.Show(Text::LabelReason, details.reasonText.Replaced(kLinkMarker, linkWords));
  // Only a reason with the marker turns the control into a link list. FitToRows later asks
  // sampleLink.Exists() to decide how to measure the text, so a plain reason must not be
  // subclassed.
  if (!details.reasonText.Contains(kLinkMarker)) return;

  sampleLink.SubclassDlgItem(IDC_PROPERTIES_REASON, *this);
  sampleLink.SetTitle(details.reasonText);
  sampleLink.ClearItems();
  sampleLink.AddItem(linkWords, kLinkMarker, GetSampleSubmissionUrl(GetUiLanguageName()), "");
  const CRect rect = sampleLink.GetRect();
  sampleLink.Resize(rect.Width(), rect.Height() + kRoomForLink);
}

// The layouts differ much in height, and a reason may be several sentences.
void CQAVInfectionPropertiesDialog::FitToRows() {
  const Window reason = GetDlgItem(IDC_PROPERTIES_REASON);
  const CRect room = reason.GetRect();
  const int needed = sampleLink.Exists()
                         ? sampleLink.MeasureHeight(room.Width())
                         : MeasureWrappedHeight(reason, reason.GetText(), room.Width());
  // The control only ever grows here; a short reason keeps the height it has.
  if (needed > room.Height()) reason.Resize(room.Width(), needed);

  LONG bottom = 0;
  for (const Row::Ids ids : {kType, kIncludedIn, kPath, kResult, kReason}) {
    const Row row(*this, ids);
    // Visibility is judged by the label because ShowIncludedIn may hide the value alone, and that
    // row still takes up its space. Hidden rows must not count, or the dialog would keep room for
    // them.
    if (row.label.IsShown()) bottom = std::max(bottom, row.value.GetRect().bottom);
  }
  const CRect frame = headerFrame.GetRect();
  const CRect dialog = GetRect();
  // May be negative, and then the dialog shrinks. With the lowest row ending at 250 and the frame
  // at 290, the growth is 250 + 12 - 290 = -28. Frame, buttons and dialog all change by this same
  // amount, so the margins between them stay as they were.
  const int growth = bottom + kGapBelowRows - frame.bottom;
  headerFrame.Resize(frame.Width(), frame.Height() + growth);
  for (const int button : {IDCLOSE, IDHELP}) GetDlgItem(button).MoveBy(0, growth);
  Resize(dialog.Width(), dialog.Height() + growth);
  CenterWindow();
}

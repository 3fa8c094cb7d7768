// CQAVStatisticsODSPage: labels, counter rows and the step panel.
#include "qvavmod/scanwizard/scan_page.h"

#include <utility>

#include "qvavmod/core/plugin.h"
#include "qvavmod/gui/access_keys.h"
#include "qvavmod/gui/dialog_look.h"
#include "qvavmod/gui/text_fit.h"
#include "qvavmod/gui/theme.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/resources/texts.h"
#include "qvavmod/system/drive_paths.h"

namespace {

constexpr int kNoControl = 0;
// The first two steps are never the last.
constexpr size_t kFirstFinishPlace = 2;

// Member pointers tie a row of the layout to its counts and controls, so that ShowCounterRows and
// WriteCounts can treat all rows in one loop. A row without a second count has kNoControl in the
// last two fields.
struct RowControls {
  CounterRow ScanLayout::*row;
  ShownCounts::Row ShownCounts::*counts;
  Text caption;
  int label;
  int count;
  int handledLabel;
  int handledCount;
};

constexpr RowControls kRows[] = {
    {&ScanLayout::virus, &ShownCounts::virus, Text::LabelViruses, IDC_SCAN_VIRUS_LABEL,
     IDC_SCAN_VIRUS_COUNT, IDC_SCAN_VIRUS_HANDLED_LABEL, IDC_SCAN_VIRUS_HANDLED_COUNT},
    {&ScanLayout::spyware, &ShownCounts::spyware, Text::LabelSpyware, IDC_SCAN_SPYWARE_LABEL,
     IDC_SCAN_SPYWARE_COUNT, IDC_SCAN_SPYWARE_HANDLED_LABEL, IDC_SCAN_SPYWARE_HANDLED_COUNT},
    {&ScanLayout::riskware, &ShownCounts::riskware, Text::LabelRiskware, IDC_SCAN_RISKWARE_LABEL,
     IDC_SCAN_RISKWARE_COUNT, IDC_SCAN_RISKWARE_HANDLED_LABEL, IDC_SCAN_RISKWARE_HANDLED_COUNT},
    {&ScanLayout::suspicious, &ShownCounts::suspicious, Text::LabelSuspicious,
     IDC_SCAN_SUSPICIOUS_LABEL, IDC_SCAN_SUSPICIOUS_COUNT, kNoControl, kNoControl},
};

bool HasSecondCount(const CounterRow& row) { return row.shown && row.handled; }

// The optional text is read only once HasSecondCount has found it set. Other rows get an empty
// text, which clears their label.
CString SecondLabel(const CounterRow& row) {
  return HasSecondCount(row) ? LoadText(*row.handled) + (row.colon ? ":" : "") : CString();
}

// Each root is followed by a blank.
CString ListFixedDrives() {
  CString roots;
  for (const CString& root : GetDriveRoots(DRIVE_FIXED)) roots += root + " ";
  return roots;
}

CString DescribeTarget(TargetLine target) {
  switch (target) {
    case TargetLine::FixedDrives: return ListFixedDrives();
    case TargetLine::System: return LoadText(Text::TargetSystem);
    case TargetLine::DrivesAndSystem:
      return Format("%s + %s", ListFixedDrives(), LoadText(Text::TargetSystem));
    case TargetLine::DrivesSystemAndHidden:
      return Format("%s + %s + %s", ListFixedDrives(), LoadText(Text::TargetSystem),
                    LoadText(Text::TargetHiddenItems));
    case TargetLine::HiddenItems: return LoadText(Text::TargetHiddenItems).WithFirstUpper();
    default: return {};
  }
}

// The system greys a disabled label in its own grey, which a high-contrast scheme makes for its own
// ground, not for the page's: there an inactive label stays enabled, in a colour that fits
// (`OnCtlColor`).
bool IsStepLabelEnabled(bool active) { return active || !IsSystemWindowLikeGround(); }

}  // namespace

// On the page's own thread, controls once found are remembered by id, which spares a search at
// every write. Calls from other threads go past the map, which has no lock, and search each time.
Window CQAVStatisticsODSPage::GetDlgItem(int id) const {
  const HWND page = GetSafeHwnd();
  if (page == nullptr || GetWindowThreadProcessId(page, nullptr) != GetCurrentThreadId()) {
    return CDialog::GetDlgItem(id);
  }
  // A remembered control that has gone, or that another took the place of, is looked for anew.
  if (const auto found = foundControls.find(id); found != foundControls.end()) {
    const HWND control = found->second;
    // Windows can reuse a handle, so it is not enough that it is a window: parent and id must
    // match too.
    if (IsWindow(control) != FALSE && ::GetParent(control) == page && GetDlgCtrlID(control) == id) {
      return Window(control);
    }
    foundControls.erase(found);
  }
  const Window control = CDialog::GetDlgItem(id);
  // A missing control is not remembered, so one created later is still found.
  if (control.Exists()) foundControls.emplace(id, control.GetSafeHwnd());
  return control;
}

void CQAVStatisticsODSPage::SetItemText(int id, const CString& text) const {
  SetLabelText(GetDlgItem(id), text);
}

void CQAVStatisticsODSPage::SetItemText(int id, Text text) const {
  if (Exists()) SetItemText(id, LoadText(text));
}

void CQAVStatisticsODSPage::ShowItems(std::initializer_list<int> ids, bool show) const {
  for (const int id : ids) {
    const Window control = GetDlgItem(id);
    // Controls already in the wanted state are left alone, so repeated calls cause no repaint.
    if (control.IsShown() == show) continue;
    control.Show(show);
    // A page that is not drawn now is painted whole when it is again.
    if (IsVisible()) control.InvalidateWithBackground();
  }
}

bool CQAVStatisticsODSPage::LoadShlwapi() {
  // A failed load empties the optional again, so the next call makes a new attempt and CompactPath
  // meanwhile returns paths uncut. A loaded module is kept even when IsCurrent makes the result
  // false.
  if (!shlwapiModule && !shlwapiModule.emplace().IsLoaded()) shlwapiModule.reset();
  return shlwapiModule && shlwapiModule->IsCurrent();
}

void CQAVStatisticsODSPage::SetDlgItemPath(int id, const CString& path) const {
  // Shortened first and then set like any text: the shell's own call would paint it over the old.
  const Window control = GetDlgItem(id);
  SetLiveLabelText(control, CompactPath(id, path, control.GetClientRect().Width()));
}

CString CQAVStatisticsODSPage::CompactPath(int id, const CString& path, int width) const {
  const Window control = GetDlgItem(id);
  if (!shlwapiModule || !control.Exists() || path.IsEmpty()) return path;
  const CClientDC dc(control.GetSafeHwnd());
  // How much of a path fits depends on the font, so the control's own is selected before
  // measuring.
  const ScopedSelection font(dc, control.GetFont());
  return shlwapiModule->CompactPath(dc, path, width).value_or(path);
}

// Gives each target an equal share of the line: at a width of 300 and a `count` of 3, each is
// shortened for 100. `count` must not be zero when there are targets, as it is the divisor.
void CQAVStatisticsODSPage::CompactTargetList(int id, std::span<const CString> targets,
                                              uint32_t count) const {
  const auto width = static_cast<uint32_t>(GetDlgItem(id).GetClientRect().Width());
  CString line;
  for (const CString& target : targets) {
    if (!line.IsEmpty()) line += ' ';
    line += CompactPath(id, target.WithFirstUpper(), static_cast<int>(width / count));
  }
  SetItemText(id, line);
}

// Sets a step's text, cut to the width of its label, and its active or inactive look, and returns
// the text as cut. An empty text leaves the words on the label and changes the look only; MarkStep
// relies on this for the steps it does not name. Without the control, the text comes back uncut.
CString CQAVStatisticsODSPage::SetStepLabel(int id, const CString& text, bool active) const {
  const Window label = GetDlgItem(id);
  if (!label.Exists()) return text;
  HFONT font = active ? boldFont.Get() : stepFont.Get();
  CString shown;
  if (!text.IsEmpty()) {
    const CClientDC dc(label.GetSafeHwnd());
    // Measured in the font the label is about to get, not the one it has, since the two may differ
    // in width.
    const ScopedSelection selection(dc, font);
    const int width = label.GetClientRect().Width();
    shown =
        ShortenToFit(text, [&](const CString& part) { return MeasureText(dc, part).cx <= width; });
  }
  if (!shown.IsEmpty()) SetItemText(id, shown);
  const bool enabled = IsStepLabelEnabled(active);
  // Repaints only on a real change, so marking the same step again does not make the panel
  // flicker.
  if (label.IsEnabled() != enabled || label.GetFont() != font) {
    label.Enable(enabled);
    label.SetFont(font);
    label.InvalidateWithBackground();
  }
  // Only making a label active moves the marker, so the order in which MarkStep visits the others
  // does not matter.
  if (active) {
    for (const StepPlace& place : kStepPlaces) ShowItems({place.marker}, place.label == id);
  }
  return shown;
}

// The scheme may change while the page is open.
void CQAVStatisticsODSPage::OnSysColorChange() {
  Default();
  for (const StepPlace& place : kStepPlaces) {
    const Window label = GetDlgItem(place.label);
    // The active step is told by its font, which SetStepLabel gave it.
    const bool enabled = IsStepLabelEnabled(label.GetFont() == boldFont.Get());
    if (label.Exists() && label.IsEnabled() != enabled) {
      label.Enable(enabled);
      label.InvalidateWithBackground();
    }
  }
}

// Makes the step with label `id` the active one and all others inactive. An id that matches no
// step, as kNoControl is meant to be, leaves none active and the marker where it was.
void CQAVStatisticsODSPage::MarkStep(int id, const CString& text) const {
  for (const StepPlace& place : kStepPlaces) {
    SetStepLabel(place.label, place.label == id ? text : CString(), place.label == id);
  }
}

int CQAVStatisticsODSPage::GetLastStepLabel() const {
  // Runs from the last place down and takes the first label that is shown and has a text, so
  // places ShowSteps has emptied and hidden are passed over. Ending at place 2 also keeps the
  // unsigned index from wrapping below zero.
  for (size_t place = kStepPlaces.size() - 1; place >= kFirstFinishPlace; --place) {
    const Window label = GetDlgItem(kStepPlaces[place].label);
    if (label.IsShown() && !label.GetText().IsEmpty()) return label.GetId();
  }
  return kNoControl;
}

void CQAVStatisticsODSPage::ApplyLayout(const ScanLayout& next) {
  // Stored before anything is drawn, because ShowSteps and ShowCounterRows read the member.
  layout = next;
  // Some scan types are also the texts of the console's menu.
  SetItemText(IDC_SCAN_TYPE, WithoutAccessKey(LoadText(layout.scanType)));
  // Once only: the recent targets may have changed by the next layout.
  ShowTarget(std::exchange(layout.target, TargetLine::Unchanged), layout.options);
  ShowSteps();
  ShowCounterRows(true);
}

void CQAVStatisticsODSPage::ShowTarget(TargetLine target, uint32_t options) const {
  // The recent target's number lies in the upper bits of the options and is shifted down for the
  // lookup. It names a path, so it is shortened to fit, unlike the other targets.
  if (target == TargetLine::RecentTarget) {
    SetDlgItemPath(IDC_SCAN_TARGET,
                   GetPlugin().GetRecentTarget(options >> ScanOption::kRecentTargetShift));
  } else if (target != TargetLine::Unchanged) {
    SetItemText(IDC_SCAN_TARGET, DescribeTarget(target));
  }
}

void CQAVStatisticsODSPage::ShowSteps() const {
  // Place 0 is not touched, and the layout's steps fill the places after it: two steps go to
  // places 1 and 2 as steps[0] and steps[1], and the later places are cleared and hidden.
  for (size_t place = 1; place < kStepPlaces.size(); ++place) {
    const int label = kStepPlaces[place].label;
    const bool used = place <= layout.steps.size();
    if (used) {
      SetStepLabel(label, GetStepName(layout.steps[place - 1], label), false);
    } else {
      SetItemText(label, "");
    }
    ShowItems({label}, used);
  }
}

// Moves each row to the place the layout gives it, sets its labels, and shows it only if both
// `show` and the layout want it. With `show` false the rows are still placed and written, but stay
// hidden.
void CQAVStatisticsODSPage::ShowCounterRows(bool show) const {
  for (const RowControls& controls : kRows) {
    const CounterRow& row = layout.*controls.row;
    const int top = rowTops[static_cast<size_t>(row.place)];
    for (const int id :
         {controls.label, controls.count, controls.handledLabel, controls.handledCount}) {
      const Window control = GetDlgItem(id);
      if (!control.Exists() || control.GetRect().top == top) continue;
      // Hidden first so that the move is not seen; the calls below bring back what is wanted.
      ShowItems({id}, false);
      control.MoveTo({control.GetRect().left, top});
    }
    SetItemText(controls.label, row.shown ? LoadText(controls.caption) : CString());
    SetItemText(controls.handledLabel, SecondLabel(row));
    ShowItems({controls.label, controls.count}, show && row.shown);
    ShowItems({controls.handledLabel, controls.handledCount}, show && HasSecondCount(row));
  }
  // Comes after the rows are set up, so that a row new to the layout does not keep an old number.
  WriteCounts();
}

void CQAVStatisticsODSPage::WriteCounts() const {
  const ShownCounts counts = GetShownCounts(counters, taskVirusAction);
  const auto write = [this](int id, int32_t count) {
    SetLiveLabelText(GetDlgItem(id), Format("%d", count));
  };
  write(IDC_SCAN_SCANNED_COUNT, counts.scanned);
  write(IDC_SCAN_SKIPPED_COUNT, counts.skipped);
  for (const RowControls& controls : kRows) {
    const CounterRow& row = layout.*controls.row;
    // Rows the layout leaves out are not written, so their controls may hold old numbers while
    // hidden.
    if (row.shown) write(controls.count, (counts.*controls.counts).found);
    if (HasSecondCount(row)) write(controls.handledCount, (counts.*controls.counts).handled);
  }
}

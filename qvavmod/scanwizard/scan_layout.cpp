/*
 * Turns the option flags, start record or task information of a scan into the wording, counter
 * rows and step list of its page. Each entry point takes a layout by value, changes what its
 * message tells and returns it, so nothing is shared between calls. For a task, the kind of scan
 * first decides which rows are shown, and arranging then derives places, second labels and steps
 * from that, so the two must run in this order. The other entry points write their step lists
 * directly. Where several action flags are set together, the order of the tests decides which one
 * wins.
 */
#include "qvavmod/scanwizard/scan_layout.h"

#include "qvavmod/items/detected_item.h"

namespace {

using enum RowPlace;

// In the flag byte of a task's record.
constexpr uint8_t kHardDisksTaskFlag = 0x02;

bool Has(uint32_t options, uint32_t option) { return (options & option) != 0; }

// Nothing for an action that has no second count, or that is unknown.
std::optional<Text> LabelOfAction(uint32_t action) {
  switch (action) {
    case ACTION_NONE: return Text::ResultReported;
    case ACTION_DISINFECT: return Text::ResultDisinfected;
    case ACTION_DELETE: return Text::ResultDeleted;
    case ACTION_RENAME: return Text::ResultRenamed;
    case ACTION_QUARANTINE: return Text::ResultQuarantined;
    default: return std::nullopt;
  }
}

void LabelByAction(CounterRow& row, uint32_t action) {
  // An unknown action leaves the row the label it had. Report-only is let through although it has
  // no label of its own, so that it clears the old one and with it the second count.
  if (LabelOfAction(action) || action == kActionReportOnly) row.handled = LabelOfAction(action);
}

// Unlike the task's action, the label lets any other action win over reporting.
std::optional<Text> VirusLabel(uint32_t options) {
  // With report-only and delete both set, masking leaves delete and the label is ResultDeleted,
  // while VirusActionOf on the full options gives report-only.
  const uint32_t action = VirusActionOf(options & ~ScanOption::kVirusReportOnly);
  // ACTION_NONE here can mean no flag at all or report-only alone, so the unmasked options decide:
  // no flag gives ResultReported, report-only gives no label.
  return LabelOfAction(action != ACTION_NONE ? action : VirusActionOf(options));
}

std::optional<Text> SpywareLabel(uint32_t options) {
  // Unlike the virus label, report-only wins here over the other flags. Delete then comes before
  // quarantine, and no flag at all gives ResultReported.
  if (Has(options, ScanOption::kSpywareReportOnly)) return std::nullopt;
  if (Has(options, ScanOption::kSpywareDelete)) return Text::ResultDeleted;
  if (Has(options, ScanOption::kSpywareQuarantine)) return Text::ResultQuarantined;
  return Text::ResultReported;
}

Text VirusScanType(bool hardDisks, bool custom) {
  if (hardDisks) return custom ? Text::ScanTypeHardDisksCustom : Text::ScanTypeHardDisks;
  return custom ? Text::ScanTypeTargetCustom : Text::ScanTypeTarget;
}

Text SpywareScanType(const ScanSettings& settings) {
  return settings.riskwareExtension ? Text::MenuScanSpywareExtended : Text::ScanTypeSpyware;
}

// Gives the rows that are shown their places and second labels, and each of them its step.
void ArrangeRows(ScanLayout& layout, uint32_t options) {
  // A default layout already holds one step. Left in, it would push every row down a place,
  // because places are counted from this list.
  layout.steps.clear();
  const auto arrange = [&layout](CounterRow& row, Text step, std::optional<Text> handled) {
    row.handled = handled;
    row.colon = true;
    // A hidden row still gets its label and colon, but keeps its old place and adds no step.
    if (!row.shown) return;
    // The number of steps so far is the place, so this must precede the push. With the virus row
    // hidden, spyware gets 0, First, and riskware 1, Second. Four rows at most give 3, Fourth; the
    // finish step is added later and has no row.
    row.place = static_cast<RowPlace>(layout.steps.size());
    layout.steps.push_back(step);
  };
  arrange(layout.virus, Text::StepViruses, VirusLabel(options));
  arrange(layout.spyware, Text::StepSpyware, SpywareLabel(options));
  arrange(layout.riskware, Text::StepRiskware, SpywareLabel(options));
  arrange(layout.suspicious, Text::StepSuspected, std::nullopt);
  layout.steps.push_back(Text::StepFinish);
}

// The type, the target and which rows there are. False when the options name no kind of scan.
bool ChooseTaskKind(ScanLayout& layout, uint32_t options, const ScanSettings& settings) {
  const bool drives = Has(options, ScanOption::kFixedDrives);
  const bool spyware = Has(options, ScanOption::kSpyware);
  bool suspicious = drives && settings.rootkitPart;
  // The combination is tested before either flag alone, and targets count only without both.
  // Hidden objects come last, so they name the scan only when nothing else does.
  if (drives && spyware) {
    layout.scanType = Text::ScanTypeFullCheck;
    layout.target =
        settings.hiddenObjects ? TargetLine::DrivesSystemAndHidden : TargetLine::DrivesAndSystem;
  } else if (drives) {
    layout.scanType = VirusScanType(true, settings.customLabels);
    layout.target = TargetLine::FixedDrives;
  } else if (spyware) {
    layout.scanType = SpywareScanType(settings);
    layout.target = TargetLine::System;
  } else if (Has(options, ScanOption::kTargets)) {
    layout.scanType = VirusScanType(false, settings.customLabels);
    if (Has(options, ScanOption::kRecentTarget)) layout.target = TargetLine::RecentTarget;
  } else if (Has(options, ScanOption::kHiddenObjects)) {
    layout.scanType =
        settings.riskwareExtension ? Text::MenuScanRootkitExtended : Text::ScanTypeRootkit;
    layout.target = TargetLine::HiddenItems;
    suspicious = true;
  } else {
    // Nothing in the layout has been written on this path, so LayOutTask can return it as it came.
    return false;
  }
  // Hidden only for a spyware scan without fixed drives.
  layout.virus.shown = drives || !spyware;
  // The riskware extension brings the spyware row along, even for a scan of targets.
  layout.spyware.shown = spyware || settings.riskwareExtension;
  layout.riskware.shown = settings.riskwareExtension;
  layout.suspicious.shown = suspicious;
  return true;
}

// Leaves the steps and the shown rows alone; each caller sets its own steps afterwards.
void LabelAsFullCheck(ScanLayout& layout, uint32_t options) {
  layout.scanType = Text::ScanTypeFullCheck;
  layout.target = TargetLine::DrivesAndSystem;
  layout.virus.handled = VirusLabel(options);
  layout.spyware.handled = SpywareLabel(options);
}

void LabelAsSpywareScan(ScanLayout& layout, uint32_t options, const ScanSettings& settings) {
  layout.scanType = SpywareScanType(settings);
  layout.target = TargetLine::System;
  layout.virus.handled.reset();
  layout.spyware.handled = SpywareLabel(options);
  layout.steps = {Text::StepSpyware, Text::StepFinish};
}

}  // namespace

ScanLayout LayOutStartedScan(ScanLayout layout, const ScanStartRecord& record,
                             const ScanSettings& settings) {
  // The hidden-objects bit may accompany another kind. It is taken out because the kinds below are
  // compared as whole values, not as flags.
  const uint32_t kind = record.scanKind & ~ScanKind::kHiddenObjects;
  layout.suspicious.shown = Has(record.scanKind, ScanKind::kHiddenObjects);
  // Both rows have the third place by default, so riskware gives way when the suspicious row is
  // shown.
  layout.riskware.shown = settings.riskwareExtension && !layout.suspicious.shown;
  if (kind != ScanKind::kSpyware && kind != ScanKind::kTargets) return layout;

  if (kind == ScanKind::kSpyware || settings.riskwareExtension) {
    // In this message quarantine wins over deletion.
    const bool quarantine = Has(record.options, ScanOption::kSpywareQuarantine);
    // Quarantine and delete together give ResultQuarantined here, where a task's layout gives
    // ResultDeleted. Report-only still wins over both, since SpywareLabel tests it first.
    layout.spyware.handled =
        SpywareLabel(quarantine ? record.options & ~ScanOption::kSpywareDelete : record.options);
    layout.riskware.handled = layout.spyware.handled;
  }
  layout.steps = {Text::StepViruses, Text::StepFinish};
  if (kind == ScanKind::kSpyware) {
    layout.scanType = SpywareScanType(settings);
    layout.target = TargetLine::System;
    layout.virus.handled.reset();
    return layout;
  }
  layout.scanType =
      VirusScanType(Has(record.options, ScanOption::kFixedDrives), settings.customLabels);
  layout.virus.handled = VirusLabel(record.options);
  if (settings.riskwareExtension) {
    layout.steps = {Text::StepViruses, Text::StepSpyware, Text::StepRiskware, Text::StepFinish};
  }
  return layout;
}

ScanLayout LayOutTask(ScanLayout layout, uint32_t options, const ScanSettings& settings) {
  if (!ChooseTaskKind(layout, options, settings)) return layout;
  // Stored only once the kind is known, so options that name no scan do not replace the earlier
  // ones.
  layout.options = options;
  ArrangeRows(layout, options);
  // A hard-disk scan with a rootkit part does not name its riskware step.
  if (Has(options, ScanOption::kFixedDrives) && !Has(options, ScanOption::kSpyware) &&
      settings.rootkitPart) {
    // Done after the places are set, so the rows do not close up. With the riskware extension, the
    // suspicious row stays Fourth though its step is now the third in the list.
    std::erase(layout.steps, Text::StepRiskware);
  }
  return layout;
}

ScanLayout LayOutTaskInfo(ScanLayout layout, const ScanTaskInfoRecord& record) {
  layout.scanType = VirusScanType(Has(record.flags, kHardDisksTaskFlag), record.labelChoice != 0);
  layout.spyware.shown = layout.riskware.shown = layout.suspicious.shown = false;
  layout.steps = {Text::StepViruses, Text::StepFinish};
  // An action code without a known meaning keeps the label from before.
  LabelByAction(layout.virus, record.virusAction);
  return layout;
}

ScanLayout LayOutUnlabelledScan(ScanLayout layout, uint32_t options, const ScanSettings& settings,
                                uint32_t policyAction) {
  layout.virus.colon = false;
  // Fixed drives alone count as a full check here, whereas ChooseTaskKind also asks for the
  // spyware flag.
  if (Has(options, ScanOption::kFixedDrives)) {
    LabelAsFullCheck(layout, options);
    layout.steps = {Text::StepViruses, Text::StepSpyware, Text::StepFinish};
  } else if (Has(options, ScanOption::kSpyware)) {
    LabelAsSpywareScan(layout, options, settings);
  } else {
    layout.scanType = VirusScanType(false, settings.customLabels);
    // The label follows the policy's action, not the option flags, and an unknown action leaves it
    // unchanged.
    LabelByAction(layout.virus, policyAction);
    layout.spyware.handled.reset();
    layout.steps = {Text::StepViruses, Text::StepFinish};
  }
  return layout;
}

ScanLayout LayOutFailedScan(ScanLayout layout, uint32_t options, const ScanSettings& settings) {
  // Undoes what LayOutUnlabelledScan may have set. If none of the three flags below is present,
  // this is the only change.
  layout.virus.colon = true;
  if (Has(options, ScanOption::kFixedDrives)) {
    LabelAsFullCheck(layout, options);
    layout.riskware.handled = layout.spyware.handled;
    layout.steps = {Text::StepViruses, Text::StepSpyware, Text::StepSuspected, Text::StepFinish};
  } else if (Has(options, ScanOption::kSpyware)) {
    LabelAsSpywareScan(layout, options, settings);
    layout.riskware.handled = layout.spyware.handled;
    layout.suspicious.shown = false;
  } else if (Has(options, ScanOption::kHiddenObjects)) {
    layout.scanType = Text::MenuScanRootkitExtended;
    layout.target = TargetLine::HiddenItems;
    layout.virus.handled = VirusLabel(options);
    layout.spyware.shown = false;
    // Replaces the whole row, so an old second label goes too. The second place is free because
    // the spyware row has just been hidden.
    layout.suspicious = {Second, true};
    layout.steps = {Text::StepViruses, Text::StepSuspected, Text::StepFinish};
  }
  return layout;
}

// Gives a single action even when several flags are set: disinfect with delete gives
// ACTION_DISINFECT. No flag gives ACTION_NONE, which differs from report-only.
uint32_t VirusActionOf(uint32_t options) {
  if (Has(options, ScanOption::kVirusReportOnly)) return kActionReportOnly;
  if (Has(options, ScanOption::kVirusDisinfect)) return ACTION_DISINFECT;
  if (Has(options, ScanOption::kVirusQuarantine)) return ACTION_QUARANTINE;
  if (Has(options, ScanOption::kVirusDelete)) return ACTION_DELETE;
  if (Has(options, ScanOption::kVirusRename)) return ACTION_RENAME;
  return ACTION_NONE;
}

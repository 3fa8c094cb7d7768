/*
 * Checks the functions that decide how the scan page is labelled: its scan type, target line,
 * counter rows, second labels and steps. Each case feeds a table of options, settings or records
 * through one layout function and compares the whole outcome. The functions take a layout and
 * return a changed one, so the tests start from TemplateLayout and can tell what was set from what
 * was left alone. PlacesOf and LabelsOf reduce a layout to small comparable values, and the
 * StringMaker specializations let doctest print them when a check fails.
 */
#include <doctest/doctest.h>

#include <optional>
#include <vector>

#include "qvavmod/items/detected_item.h"
#include "qvavmod/scanwizard/scan_layout.h"
#include "tests/support/printing.h"

namespace {

using enum RowPlace;
using enum Text;
using namespace ScanOption;

// Where each counter row is, or nothing for a hidden one.
struct Places {
  // The tables fill these by position, so the order virus, spyware, riskware, suspicious must stay
  // as it is.
  std::optional<RowPlace> virus, spyware, riskware, suspicious;
  bool operator==(const Places&) const = default;
};

// The second label of each row.
struct Labels {
  // The suspicious row has no entry because it is expected to have no second label, which is
  // checked apart from these.
  std::optional<Text> virus, spyware, riskware;
  bool operator==(const Labels&) const = default;
};

}  // namespace

// Specializations of a doctest template can't stand in the unnamed namespace, so that one is
// closed before them and opened again after. This one must also come before the two below, whose
// members are optionals and are printed through it.
template <typename Value>
struct doctest::StringMaker<std::optional<Value>> {
  static String convert(const std::optional<Value>& value) {
    return value ? toString(*value) : String("none");
  }
};

template <>
struct doctest::StringMaker<Places> {
  static String convert(const Places& places) {
    return "{" + toString(places.virus) + ", " + toString(places.spyware) + ", " +
           toString(places.riskware) + ", " + toString(places.suspicious) + "}";
  }
};

template <>
struct doctest::StringMaker<Labels> {
  static String convert(const Labels& labels) {
    return "{" + toString(labels.virus) + ", " + toString(labels.spyware) + ", " +
           toString(labels.riskware) + "}";
  }
};

namespace {

// Drops the place of a hidden row, so no test depends on a value that has no effect on the page.
Places PlacesOf(const ScanLayout& layout) {
  const auto place = [](const CounterRow& row) {
    // Both branches must have one type, so the place is wrapped in an optional before it stands
    // beside nullopt.
    return row.shown ? std::optional(row.place) : std::nullopt;
  };
  return {place(layout.virus), place(layout.spyware), place(layout.riskware),
          place(layout.suspicious)};
}

// Those that are shown: a hidden row has none.
Labels LabelsOf(const ScanLayout& layout) {
  // A shown row without a label gives the same nothing as a hidden row. The tables therefore
  // compare places as well, which tells the two apart.
  const auto label = [](const CounterRow& row) { return row.shown ? row.handled : std::nullopt; };
  return {label(layout.virus), label(layout.spyware), label(layout.riskware)};
}

// As the dialog's template has it: every row shown, and the last two in the same place.
ScanLayout TemplateLayout() {
  // The virus and spyware rows are shown by default, so just the other two are switched on. Their
  // shared place is for the layout functions to sort out.
  ScanLayout layout;
  layout.riskware.shown = true;
  layout.suspicious.shown = true;
  return layout;
}

// Members that are not named keep their defaults, so each constant differs from kPlain in what it
// names.
constexpr ScanSettings kPlain{};
constexpr ScanSettings kExtension{.riskwareExtension = true};
constexpr ScanSettings kRootkit{.rootkitPart = true};
constexpr ScanSettings kBoth{.riskwareExtension = true, .rootkitPart = true};
constexpr ScanSettings kCustom{.customLabels = true};

// A full check is no bit of its own but the drives and the spyware part together.
constexpr uint32_t kFullCheck = kFixedDrives | kSpyware;
// As the service sends it.
constexpr uint32_t kQuarantineViruses = kVirusQuarantine | kVirusDelete;

// Makes a hidden row readable in the tables. It is typed as an optional place, so it fits any
// position in Places.
constexpr std::optional<RowPlace> kHidden = std::nullopt;

}  // namespace

TEST_CASE("a task's options choose its scan type, target, counter rows and steps") {
  // Shown rows close up without gaps. The suspicious row is Fourth when riskware is shown as well,
  // Third in a full check without it and Second in a plain hard disk scan. The riskware extension
  // brings in the spyware row too, even for a scan of the drives alone. The rootkit setting adds a
  // suspicious row to scans of the drives but not to spyware or target scans, while kHiddenObjects
  // shows that row with no setting at all.
  const struct {
    uint32_t options;
    ScanSettings settings;
    Text scanType;
    TargetLine target;
    Places places;
    std::vector<Text> steps;
  } rows[] = {
      {kFullCheck,
       kPlain,
       ScanTypeFullCheck,
       TargetLine::DrivesAndSystem,
       {First, Second, kHidden, kHidden},
       {StepViruses, StepSpyware, StepFinish}},
      {kFullCheck,
       {.hiddenObjects = true},
       ScanTypeFullCheck,
       TargetLine::DrivesSystemAndHidden,
       {First, Second, kHidden, kHidden},
       {StepViruses, StepSpyware, StepFinish}},
      {kFullCheck,
       kExtension,
       ScanTypeFullCheck,
       TargetLine::DrivesAndSystem,
       {First, Second, Third, kHidden},
       {StepViruses, StepSpyware, StepRiskware, StepFinish}},
      {kFullCheck,
       kRootkit,
       ScanTypeFullCheck,
       TargetLine::DrivesAndSystem,
       {First, Second, kHidden, Third},
       {StepViruses, StepSpyware, StepSuspected, StepFinish}},
      {kFullCheck,
       kBoth,
       ScanTypeFullCheck,
       TargetLine::DrivesAndSystem,
       {First, Second, Third, Fourth},
       {StepViruses, StepSpyware, StepRiskware, StepSuspected, StepFinish}},

      {kFixedDrives,
       kPlain,
       ScanTypeHardDisks,
       TargetLine::FixedDrives,
       {First, kHidden, kHidden, kHidden},
       {StepViruses, StepFinish}},
      {kFixedDrives,
       kCustom,
       ScanTypeHardDisksCustom,
       TargetLine::FixedDrives,
       {First, kHidden, kHidden, kHidden},
       {StepViruses, StepFinish}},
      {kFixedDrives,
       kRootkit,
       ScanTypeHardDisks,
       TargetLine::FixedDrives,
       {First, kHidden, kHidden, Second},
       {StepViruses, StepSuspected, StepFinish}},
      {kFixedDrives,
       kExtension,
       ScanTypeHardDisks,
       TargetLine::FixedDrives,
       {First, Second, Third, kHidden},
       {StepViruses, StepSpyware, StepRiskware, StepFinish}},

      {kSpyware,
       kPlain,
       ScanTypeSpyware,
       TargetLine::System,
       {kHidden, First, kHidden, kHidden},
       {StepSpyware, StepFinish}},
      {kSpyware,
       kBoth,
       MenuScanSpywareExtended,
       TargetLine::System,
       {kHidden, First, Second, kHidden},
       {StepSpyware, StepRiskware, StepFinish}},

      {kTargets,
       kRootkit,
       ScanTypeTarget,
       TargetLine::Unchanged,
       {First, kHidden, kHidden, kHidden},
       {StepViruses, StepFinish}},
      {kTargets | kRecentTarget,
       kCustom,
       ScanTypeTargetCustom,
       TargetLine::RecentTarget,
       {First, kHidden, kHidden, kHidden},
       {StepViruses, StepFinish}},
      {kTargets,
       kExtension,
       ScanTypeTarget,
       TargetLine::Unchanged,
       {First, Second, Third, kHidden},
       {StepViruses, StepSpyware, StepRiskware, StepFinish}},

      {kHiddenObjects,
       kPlain,
       ScanTypeRootkit,
       TargetLine::HiddenItems,
       {First, kHidden, kHidden, Second},
       {StepViruses, StepSuspected, StepFinish}},
      {kHiddenObjects,
       kExtension,
       MenuScanRootkitExtended,
       TargetLine::HiddenItems,
       {First, Second, Third, Fourth},
       {StepViruses, StepSpyware, StepRiskware, StepSuspected, StepFinish}},
  };
  for (const auto& row : rows) {
    // The distance from the start of the table is the row's index, which names the failing row in
    // the output.
    CAPTURE(&row - rows);
    // Starts with all rows shown, so an expected hidden row proves that the function hid it.
    const ScanLayout layout = LayOutTask(TemplateLayout(), row.options, row.settings);
    CHECK(layout.scanType == row.scanType);
    CHECK(layout.target == row.target);
    CHECK(PlacesOf(layout) == row.places);
    CHECK(layout.steps == row.steps);
  }

  SUBCASE("and options that name no kind of scan change nothing") {
    // Neither value names a part to scan: one is zero and the other holds just actions. Even with
    // both settings on, the rows and steps must stay those of the template.
    for (const uint32_t options : {0u, kVirusDelete | kSpywareDelete}) {
      const ScanLayout layout = LayOutTask(TemplateLayout(), options, kBoth);
      CHECK(layout.scanType == ScanTypeUnknown);
      CHECK(PlacesOf(layout) == PlacesOf(TemplateLayout()));
      CHECK(layout.steps == TemplateLayout().steps);
    }
  }
}

TEST_CASE("a task's second labels name the first action that its options ask for") {
  // The virus options are tried in the order disinfect, quarantine, delete, rename, report only.
  // Rename together with report only therefore gives "renamed". With no action bit the label says
  // "reported", and with report only there is none.
  const struct {
    uint32_t options;
    std::optional<Text> label;
  } virusRows[] = {
      {0, ResultReported},
      {kVirusDisinfect | kQuarantineViruses | kVirusRename, ResultDisinfected},
      {kQuarantineViruses | kVirusRename, ResultQuarantined},
      {kVirusDelete | kVirusRename | kVirusReportOnly, ResultDeleted},
      {kVirusRename | kVirusReportOnly, ResultRenamed},
      {kVirusReportOnly, std::nullopt},
  };
  // For spyware the order differs: report only comes first and removes the label even beside
  // deletion, and deletion comes before quarantine.
  const struct {
    uint32_t options;
    std::optional<Text> label;
  } spywareRows[] = {
      {0, ResultReported},
      {kSpywareReportOnly | kSpywareDelete, std::nullopt},
      {kSpywareDelete | kSpywareQuarantine, ResultDeleted},
      {kSpywareQuarantine, ResultQuarantined},
  };
  // All 6 x 4 = 24 pairs are tried, which shows that the virus bits don't change the spyware
  // label, nor the other way round.
  for (const auto& virus : virusRows) {
    for (const auto& spyware : spywareRows) {
      CAPTURE(&virus - virusRows);
      CAPTURE(&spyware - spywareRows);
      const ScanLayout layout =
          LayOutTask(TemplateLayout(), kFullCheck | virus.options | spyware.options, kBoth);
      // The riskware row has no options of its own and is expected to carry the spyware label.
      CHECK(LabelsOf(layout) == Labels{virus.label, spyware.label, spyware.label});
      CHECK(layout.virus.colon);
      CHECK(layout.spyware.colon);
      CHECK_FALSE(layout.suspicious.handled.has_value());
    }
  }
}

TEST_CASE("the virus action of a task is the first that its options name") {
  // Report only comes first here, unlike in the labels above: with disinfection set as well, the
  // action is still to report. The quarantine value also carries the delete bit, so quarantine has
  // to be tested before deletion. Spyware bits don't count, and a deletion asked for spyware alone
  // gives ACTION_NONE.
  const struct {
    uint32_t options, action;
  } rows[] = {
      {kVirusReportOnly | kVirusDisinfect, kActionReportOnly},
      {kVirusDisinfect | kQuarantineViruses | kVirusRename, ACTION_DISINFECT},
      {kQuarantineViruses | kVirusRename, ACTION_QUARANTINE},
      {kVirusDelete | kVirusRename, ACTION_DELETE},
      {kVirusRename, ACTION_RENAME},
      {kFullCheck | kSpywareDelete, ACTION_NONE},
  };
  for (const auto& row : rows) {
    CAPTURE(&row - rows);
    CHECK(VirusActionOf(row.options) == row.action);
  }
}

TEST_CASE("a started scan is labelled by its kind") {
  constexpr uint32_t kKindTargets = ScanKind::kTargets;
  constexpr uint32_t kKindSpyware = ScanKind::kSpyware;
  constexpr uint32_t kKindHidden = ScanKind::kHiddenObjects;
  // The record's kind picks the branch, and the options then tell hard disks from chosen targets.
  // Rows and steps need not agree here: a target scan without the extension still shows the
  // spyware row, but has no label for it and no spyware step. A hidden-objects bit in the kind
  // shows the suspicious row as Third in place of riskware, yet the riskware step stays. A spyware
  // scan keeps the virus row, clears its label and keeps the virus step.
  const struct {
    uint32_t kind, options;
    ScanSettings settings;
    Text scanType;
    TargetLine target;
    Places places;
    Labels labels;
    std::vector<Text> steps;
  } rows[] = {
      {kKindTargets,
       kFixedDrives | kVirusDelete | kSpywareDelete,
       kCustom,
       ScanTypeHardDisksCustom,
       TargetLine::Unchanged,
       {First, Second, kHidden, kHidden},
       {ResultDeleted, std::nullopt, std::nullopt},
       {StepViruses, StepFinish}},
      {kKindTargets,
       kFixedDrives,
       kPlain,
       ScanTypeHardDisks,
       TargetLine::Unchanged,
       {First, Second, kHidden, kHidden},
       {ResultReported, std::nullopt, std::nullopt},
       {StepViruses, StepFinish}},
      {kKindTargets,
       kTargets | kVirusReportOnly,
       kCustom,
       ScanTypeTargetCustom,
       TargetLine::Unchanged,
       {First, Second, kHidden, kHidden},
       {std::nullopt, std::nullopt, std::nullopt},
       {StepViruses, StepFinish}},
      {kKindTargets,
       kTargets | kVirusDisinfect | kSpywareDelete,
       kExtension,
       ScanTypeTarget,
       TargetLine::Unchanged,
       {First, Second, Third, kHidden},
       {ResultDisinfected, ResultDeleted, ResultDeleted},
       {StepViruses, StepSpyware, StepRiskware, StepFinish}},
      // Here quarantine is tested before deletion.
      {kKindTargets,
       kTargets | kSpywareDelete | kSpywareQuarantine,
       kExtension,
       ScanTypeTarget,
       TargetLine::Unchanged,
       {First, Second, Third, kHidden},
       {ResultReported, ResultQuarantined, ResultQuarantined},
       {StepViruses, StepSpyware, StepRiskware, StepFinish}},
      {kKindTargets,
       kTargets | kSpywareReportOnly,
       kExtension,
       ScanTypeTarget,
       TargetLine::Unchanged,
       {First, Second, Third, kHidden},
       {ResultReported, std::nullopt, std::nullopt},
       {StepViruses, StepSpyware, StepRiskware, StepFinish}},
      {kKindTargets | kKindHidden,
       kTargets,
       kExtension,
       ScanTypeTarget,
       TargetLine::Unchanged,
       {First, Second, kHidden, Third},
       {ResultReported, ResultReported, std::nullopt},
       {StepViruses, StepSpyware, StepRiskware, StepFinish}},

      {kKindSpyware,
       kSpyware | kVirusDelete | kSpywareQuarantine,
       kPlain,
       ScanTypeSpyware,
       TargetLine::System,
       {First, Second, kHidden, kHidden},
       {std::nullopt, ResultQuarantined, std::nullopt},
       {StepViruses, StepFinish}},
      {kKindSpyware,
       kSpyware | kSpywareDelete,
       kExtension,
       MenuScanSpywareExtended,
       TargetLine::System,
       {First, Second, Third, kHidden},
       {std::nullopt, ResultDeleted, ResultDeleted},
       {StepViruses, StepFinish}},
      {kKindSpyware | kKindHidden,
       kSpyware,
       kExtension,
       MenuScanSpywareExtended,
       TargetLine::System,
       {First, Second, kHidden, Third},
       {std::nullopt, ResultReported, std::nullopt},
       {StepViruses, StepFinish}},
  };
  for (const auto& row : rows) {
    CAPTURE(&row - rows);
    // A new record for each row, so no field carries over from the row before.
    ScanStartRecord record;
    record.scanKind = row.kind;
    record.options = row.options;
    const ScanLayout layout = LayOutStartedScan(TemplateLayout(), record, row.settings);
    CHECK(layout.scanType == row.scanType);
    CHECK(layout.target == row.target);
    CHECK(PlacesOf(layout) == row.places);
    CHECK(LabelsOf(layout) == row.labels);
    CHECK(layout.steps == row.steps);
  }

  SUBCASE("and a scan of no known kind only shows or hides its suspicious row") {
    ScanStartRecord record;
    // The hidden-objects bit alone picks no scan type. It still swaps the riskware row for the
    // suspicious one, even with the extension on.
    record.scanKind = kKindHidden;
    const ScanLayout hidden = LayOutStartedScan(TemplateLayout(), record, kExtension);
    CHECK(hidden.scanType == ScanTypeUnknown);
    CHECK(PlacesOf(hidden) == Places{First, Second, kHidden, Third});
    CHECK(hidden.steps == TemplateLayout().steps);
  }
}

TEST_CASE("task information labels the page by its record alone") {
  // A bit in the record's flags: set, the scan is named as one of the hard disks, and clear, as
  // one of a target.
  constexpr uint8_t kHardDisks = 0x02;
  // A label choice of 1 gives the custom name and 0 the plain one, for both kinds of scan. The
  // action is mapped to its label one to one, with ACTION_NONE read as "reported" and report only
  // as no label.
  const struct {
    uint32_t labelChoice;
    uint8_t flags;
    uint32_t virusAction;
    Text scanType;
    std::optional<Text> virusLabel;
  } rows[] = {
      {1, kHardDisks, ACTION_NONE, ScanTypeHardDisksCustom, ResultReported},
      {1, 0, ACTION_DISINFECT, ScanTypeTargetCustom, ResultDisinfected},
      {0, kHardDisks, ACTION_DELETE, ScanTypeHardDisks, ResultDeleted},
      {0, 0, ACTION_RENAME, ScanTypeTarget, ResultRenamed},
      {0, 0, ACTION_QUARANTINE, ScanTypeTarget, ResultQuarantined},
      {0, 0, kActionReportOnly, ScanTypeTarget, std::nullopt},
      // An action that it does not know leaves the label as it was.
      {0, 0, 77, ScanTypeTarget, ResultRenamed},
  };
  for (const auto& row : rows) {
    CAPTURE(&row - rows);
    ScanLayout given = TemplateLayout();
    // Starts with a label already set, so the row with action 77 shows that an unknown action
    // keeps it, and the report-only row shows that it is really cleared.
    given.virus.handled = ResultRenamed;
    ScanTaskInfoRecord record;
    record.virusAction = row.virusAction;
    record.labelChoice = row.labelChoice;
    record.flags = row.flags;
    const ScanLayout layout = LayOutTaskInfo(given, record);
    CHECK(layout.scanType == row.scanType);
    CHECK(layout.target == TargetLine::Unchanged);
    // Whatever the record says, the three other rows are hidden and the virus row alone is left.
    CHECK(PlacesOf(layout) == Places{First, kHidden, kHidden, kHidden});
    CHECK(layout.virus.handled == row.virusLabel);
    CHECK(layout.steps == std::vector{StepViruses, StepFinish});
  }
}

TEST_CASE("a page whose labels were never set is labelled by the options or the policy") {
  // Options that name the drives or spyware decide the labels themselves. Drives alone are enough
  // for a full check, with the spyware step included. Otherwise the policy decides: kTargets with
  // kVirusDelete and a policy of ACTION_DISINFECT is labelled "disinfected", so the delete bit is
  // passed over.
  const struct {
    uint32_t options;
    ScanSettings settings;
    uint32_t policyAction;
    Text scanType;
    TargetLine target;
    Labels labels;
    std::vector<Text> steps;
  } rows[] = {
      {kFixedDrives | kVirusDelete | kSpywareQuarantine,
       kPlain,
       ACTION_RENAME,
       ScanTypeFullCheck,
       TargetLine::DrivesAndSystem,
       {ResultDeleted, ResultQuarantined, ResultRenamed},
       {StepViruses, StepSpyware, StepFinish}},
      {kFullCheck | kVirusReportOnly | kSpywareReportOnly,
       kPlain,
       ACTION_RENAME,
       ScanTypeFullCheck,
       TargetLine::DrivesAndSystem,
       {std::nullopt, std::nullopt, ResultRenamed},
       {StepViruses, StepSpyware, StepFinish}},
      {kSpyware | kVirusDelete,
       kPlain,
       ACTION_RENAME,
       ScanTypeSpyware,
       TargetLine::System,
       {std::nullopt, ResultReported, ResultRenamed},
       {StepSpyware, StepFinish}},
      {kSpyware | kSpywareDelete,
       kExtension,
       ACTION_RENAME,
       MenuScanSpywareExtended,
       TargetLine::System,
       {std::nullopt, ResultDeleted, ResultRenamed},
       {StepSpyware, StepFinish}},
      {0,
       kPlain,
       ACTION_NONE,
       ScanTypeTarget,
       TargetLine::Unchanged,
       {ResultReported, std::nullopt, ResultRenamed},
       {StepViruses, StepFinish}},
      {kTargets | kVirusDelete,
       kCustom,
       ACTION_DISINFECT,
       ScanTypeTargetCustom,
       TargetLine::Unchanged,
       {ResultDisinfected, std::nullopt, ResultRenamed},
       {StepViruses, StepFinish}},
      {0,
       kPlain,
       ACTION_RENAME,
       ScanTypeTarget,
       TargetLine::Unchanged,
       {ResultRenamed, std::nullopt, ResultRenamed},
       {StepViruses, StepFinish}},
      {0,
       kPlain,
       ACTION_DELETE,
       ScanTypeTarget,
       TargetLine::Unchanged,
       {ResultDeleted, std::nullopt, ResultRenamed},
       {StepViruses, StepFinish}},
      {0,
       kPlain,
       ACTION_QUARANTINE,
       ScanTypeTarget,
       TargetLine::Unchanged,
       {ResultQuarantined, std::nullopt, ResultRenamed},
       {StepViruses, StepFinish}},
      {0,
       kPlain,
       kActionReportOnly,
       ScanTypeTarget,
       TargetLine::Unchanged,
       {std::nullopt, std::nullopt, ResultRenamed},
       {StepViruses, StepFinish}},
  };
  for (const auto& row : rows) {
    CAPTURE(&row - rows);
    // The riskware row is never relabelled here.
    ScanLayout given = TemplateLayout();
    // Both rows start with a label, so an expected nothing for spyware means that it was cleared,
    // and the unchanged riskware label means that it was left alone.
    given.spyware.handled = given.riskware.handled = ResultRenamed;
    const ScanLayout layout =
        LayOutUnlabelledScan(given, row.options, row.settings, row.policyAction);
    CHECK(layout.scanType == row.scanType);
    CHECK(layout.target == row.target);
    // Labels and steps change, but no row is moved or hidden, so riskware and suspicious still
    // share the template's place.
    CHECK(PlacesOf(layout) == PlacesOf(given));
    CHECK(LabelsOf(layout) == row.labels);
    // A labelled virus row loses its colon here, while the layout of a task keeps it. Rows without
    // a label are not held to this.
    if (row.labels.virus) CHECK_FALSE(layout.virus.colon);
    CHECK(layout.steps == row.steps);
  }
}

TEST_CASE("a failed scan is labelled again by the first part that its options name") {
  // Drives are looked for first, then spyware, then hidden objects. In the first row the drives
  // win, and hidden objects add just a step, with the last two rows left in their shared place. In
  // the second row spyware wins, so the hidden objects add no step and their row is hidden. With
  // hidden objects alone, the spyware row goes and the suspicious row moves up to Second, while
  // riskware stays Third without a label.
  const struct {
    uint32_t options;
    ScanSettings settings;
    Text scanType;
    TargetLine target;
    Places places;
    Labels labels;
    std::vector<Text> steps;
  } rows[] = {
      {kFixedDrives | kHiddenObjects | kVirusDisinfect | kSpywareDelete,
       kPlain,
       ScanTypeFullCheck,
       TargetLine::DrivesAndSystem,
       {First, Second, Third, Third},
       {ResultDisinfected, ResultDeleted, ResultDeleted},
       {StepViruses, StepSpyware, StepSuspected, StepFinish}},
      {kSpyware | kHiddenObjects | kVirusDelete | kSpywareQuarantine,
       kPlain,
       ScanTypeSpyware,
       TargetLine::System,
       {First, Second, Third, kHidden},
       {std::nullopt, ResultQuarantined, ResultQuarantined},
       {StepSpyware, StepFinish}},
      {kSpyware,
       kExtension,
       MenuScanSpywareExtended,
       TargetLine::System,
       {First, Second, Third, kHidden},
       {std::nullopt, ResultReported, ResultReported},
       {StepSpyware, StepFinish}},
      // Named as with the extension, whether it is on or not.
      {kHiddenObjects | kQuarantineViruses,
       kPlain,
       MenuScanRootkitExtended,
       TargetLine::HiddenItems,
       {First, kHidden, Third, Second},
       {ResultQuarantined, std::nullopt, std::nullopt},
       {StepViruses, StepSuspected, StepFinish}},
  };
  for (const auto& row : rows) {
    CAPTURE(&row - rows);
    ScanLayout given = TemplateLayout();
    // The colon is taken away first, as the layout of an unlabelled page leaves it, so the check
    // below proves that it is put back.
    given.virus.colon = false;
    const ScanLayout layout = LayOutFailedScan(given, row.options, row.settings);
    CHECK(layout.scanType == row.scanType);
    CHECK(layout.target == row.target);
    CHECK(PlacesOf(layout) == row.places);
    // The riskware row follows the spyware label here even without the extension, unlike on the
    // unlabelled page, where it is left alone.
    CHECK(LabelsOf(layout) == row.labels);
    if (row.labels.virus) CHECK(layout.virus.colon);
    CHECK(layout.steps == row.steps);
  }
}

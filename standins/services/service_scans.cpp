// AntiVirusService: the scans. MSG_SCAN_REQUEST and MSG_SCAN_TARGETS ask for the same walk, but
// each has its own messages for the start, the progress, the infections and the end.
#include <algorithm>
#include <array>

#include "standins/services/anti_virus_service.h"
#include "standins/services/files.h"

namespace standin {
namespace {

// Only a path of three characters can pass: "C:\" does, while "C:" and "C:\Files" do not.
bool IsFixedDriveRoot(const CString& path) {
  return path.Mid(1) == ":\\" && GetDriveTypeA(path.GetString()) == DRIVE_FIXED;
}

bool IsOnDrive(const CString& path, const CString& driveRoot) {
  return driveRoot.EqualsNoCase(path.Left(driveRoot.GetLength()));
}

CString WindowsFolder() {
  std::array<char, MAX_PATH> folder{};
  GetWindowsDirectoryA(folder.data(), folder.size());
  return folder.data();
}

// Compares the first column, without regard to case. Each row needs at least one column, as at(0)
// throws on an empty one.
bool IsListed(const std::vector<std::vector<CString>>& table, const CString& text) {
  return std::ranges::any_of(table, [&](const auto& row) { return text.EqualsNoCase(row.at(0)); });
}

}  // namespace

// One scan, on its own thread.
class AntiVirusService::Scan {
 public:
  // Without targets the scan walks the samples folder, but Announce still sends the request's own
  // empty list.
  Scan(AntiVirusService& service, Task& task) : service(service), task(task) {
    report.targets = request.targets;
    if (report.targets.empty()) report.targets = {service.samplesFolder};
  }

  void Run() {
    Announce();
    bool foundTarget = false;
    // Walk stands on the left of the `||`, so that later targets are walked even after one was
    // found.
    for (const CString& target : report.targets) foundTarget = Walk(target) || foundTarget;
    WaitWhileHeld(kAllObjects);

    // WriteReport is given only the id, so the report has to be kept before it. The end is told
    // after the report's path, and a restart is asked for last.
    service.KeepReport(task.id, report);
    if (service.WriteReport(task.id)) Tell(ReportPath{task.id, service.ReportFile(task.id)});
    Finish(foundTarget);
    if (std::ranges::any_of(report.findings, &Finding::NeedsRestart)) service.AskForRestart();
  }

 private:
  // A scan that nobody listens to ends.
  void Tell(const auto& record) {
    if (service.Tell(record).status != QVMA_OK) task.cancelled = true;
  }

  // True when any one of the given parts was asked for; LooksFor passes two at once.
  [[nodiscard]] bool HasPart(uint32_t part) const { return (request.kind & part) != 0; }

  void Announce() {
    if (isTargetList) {
      // These bits make 0xE, so the cast to a byte loses nothing: options of 0x4A leave 0xA.
      constexpr uint32_t kTargetKinds = option::kHardDisks | option::kDiskettes | option::kTarget;
      Tell(TaskInfo{.task = task.id,
                    .virusAction = request.VirusAction(),
                    .flags = static_cast<uint8_t>(request.options & kTargetKinds),
                    .targets = request.targets});
      return;
    }
    Tell(ScanStart{.task = task.id,
                   .kind = request.kind,
                   .options = request.options,
                   .targets = request.targets});
    Tell(TaskStarted{task.id, request.taskOptions});
  }

  // False when the target is not there.
  bool Walk(const CString& target) {
    std::vector<CString> skipped{service.quarantineFolder};
    const bool wholeDrive = IsFixedDriveRoot(target);
    // Only a scan of a whole drive leaves out the Windows folder; a target inside it is still
    // walked.
    if (wholeDrive && !service.confined) skipped.push_back(WindowsFolder());
    const bool samplesOnly = wholeDrive && service.confined;
    // A confined scan of a drive without the samples has nothing to walk, but counts as found, so
    // that the scan does not end as failed.
    if (samplesOnly && !IsOnDrive(service.samplesFolder, target)) return true;
    const CString& root = samplesOnly ? service.samplesFolder : target;
    return WalkFiles(root, skipped, [this](const CString& path) {
      // Counts the objects already done: when held after 3, the scan waits before the fourth. The
      // test for the end comes after this wait, since a cancelled task also leaves it.
      WaitWhileHeld(report.scanned + report.skipped);
      if (task.ShouldEnd() || !SleepUnlessStopped(service.pace)) return false;
      ScanFile(path);
      return true;
    });
  }

  void WaitWhileHeld(uint32_t objects) const {
    while (service.scansHeld && objects >= service.heldAfterObjects && !task.ShouldEnd()) {
      Sleep(kPollMs);
    }
  }

  void ScanFile(const CString& path) {
    const Examination examination = Examine(path);
    // An object that cannot be read is told as an infection record with no name and no possible
    // action. It is not a finding and does not count as scanned.
    if (!examination.readable) {
      ++report.skipped;
      Tell(Infection{.id = infectionId,
                     .task = task.id,
                     .path = path,
                     .name = "",
                     .reportKind = kReportSkipped,
                     .actionFlags = 0});
      return;
    }
    ++report.scanned;
    if (!isTargetList) Tell(ScanObject{task.id, request.options, report.scanned, path});

    const bool found = examination.sample && LooksFor({path, *examination.sample});
    if (found) Report({path, *examination.sample});
    // A target list hears the running count after every file that could be read. The other kind
    // has had it in ScanObject, and gets totals only for a finding, with zero scanned; Finish
    // sends the real count.
    if (isTargetList) {
      Tell(Totals(MSG_SCAN_PROGRESS_NOTICE, report.scanned, path));
    } else if (found) {
      Tell(Totals(MSG_SCAN_PROGRESS, 0, path));
    }
  }

  [[nodiscard]] bool LooksFor(const Finding& finding) const {
    const Sample& sample = finding.sample;
    if (IsListed(excludedObjects, finding.path)) return false;
    // A target list has no kind, so HasPart is false for it throughout. Viruses need this
    // exception, and they are all that such a scan reports.
    if (sample.kind == SampleKind::Virus) return isTargetList || HasPart(kind::kTargets);
    if (sample.kind == SampleKind::Hidden) return HasPart(kind::kHidden);
    if (IsListed(excludedSpyware, sample.name)) return false;
    // With the extension, spyware and riskware are both looked for in either part. Without it
    // riskware is passed over, and spyware needs its own part.
    if (extension) return HasPart(kind::kSpyware | kind::kTargets);
    return sample.kind == SampleKind::Spyware && HasPart(kind::kSpyware);
  }

  // Hidden objects are only suspected, so a scan never acts on them by itself.
  void Report(Finding finding) {
    const uint32_t action =
        finding.sample.IsSpywareType() ? request.spywareAction : request.VirusAction();
    if (action != ACTION_NONE && action != ACTION_REPORT &&
        finding.sample.kind != SampleKind::Hidden) {
      // Acting comes before telling, so that the message carries the outcome.
      finding = service.Act(task, finding, action);
    }
    Tell(EncodeFinding(finding, task.id, infectionId));
    // Must be done before ScanFile sends its totals, which are counted from this list.
    report.findings.push_back(finding);
  }

  // Counts all findings so far, so each record replaces the one before it and is not an increase.
  [[nodiscard]] Statistics Totals(uint32_t id, uint32_t scanned, const CString& path = {}) const {
    Statistics totals = CountFindings(report.findings);
    totals.id = id;
    totals.task = task.id;
    totals.scanned = scanned;
    totals.path = path;
    return totals;
  }

  void Finish(bool foundTarget) {
    if (isTargetList) {
      Statistics totals = Totals(MSG_SCAN_STATUS, report.scanned);
      if (!foundTarget) totals.status = kStatusFailed;
      Tell(totals);
      return;
    }
    // The page shows the sum of both counts, so each object goes into only one of them.
    const uint32_t files = HasPart(kind::kTargets) ? report.scanned : 0;
    const uint32_t status = foundTarget ? kEndCompleted : kEndFailed;
    // Has to precede ScanFinished, as the page adds the count of the last totals to the one given
    // there.
    Tell(Totals(MSG_SCAN_PROGRESS, files));
    Tell(ScanFinished{task.id, request.options, report.scanned - files,
                      task.ShouldEnd() ? kEndCancelled : status});
  }

  // Members are initialised in the order of declaration, and those below read `service`, `task`
  // and `request`, so these three must stay first.
  AntiVirusService& service;
  Task& task;
  const ScanRequest& request = task.request;
  const bool isTargetList = request.id == MSG_SCAN_TARGETS;
  const uint32_t infectionId = isTargetList ? MSG_INFECTION_FOUND : MSG_SCAN_INFECTION;
  const bool extension = service.installation.HasRiskwareExtension();
  // Both lists are read once, when the scan is made, so a change of policy during the scan does
  // not affect it.
  const std::vector<std::vector<CString>> excludedObjects =
      service.policy.GetRows(policy::kExcludedObjects);
  const std::vector<std::vector<CString>> excludedSpyware =
      service.policy.GetRows(policy::kExcludedSpyware);
  ScanReport report;
};

void AntiVirusService::RunScan(Task& task) { Scan(*this, task).Run(); }

}  // namespace standin

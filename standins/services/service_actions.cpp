// AntiVirusService: the item actions. A task is announced, answers for each item, and ends.
#include "standins/services/anti_virus_service.h"

namespace standin {

// The request's id picks the messages at both ends: TaskInfo and a final status for a target list,
// TaskStarted and ScanFinished otherwise.
void AntiVirusService::RunAction(const Task& task) {
  const ScanRequest& request = task.request;
  const bool isTargetList = request.id == MSG_SCAN_TARGETS;
  if (isTargetList) {
    Tell(TaskInfo{.task = task.id,
                  .actsFor = request.actsFor,
                  .virusAction = request.VirusAction(),
                  .flags = option::kTarget,
                  .targets = request.targets});
  } else {
    Tell(TaskStarted{task.id, kItemAction});
  }

  std::vector<Finding> findings;
  for (const CString& path : request.ItemPaths()) {
    // A path without a sample gets the default one, a virus without trouble, so it is still acted
    // on and answered.
    const Sample sample = Examine(path).sample.value_or(Sample{});
    const Finding& finding = findings.emplace_back(Act(task, {path, sample}, request.ItemAction()));
    // Goes by the task whose page shows the item, not by the task of this action.
    UpdateReport(request.actsFor, finding);
    AnswerAction(task, finding);
    if (finding.NeedsRestart()) AskForRestart();
  }

  if (isTargetList) {
    Statistics totals = CountFindings(findings);
    totals.id = MSG_SCAN_STATUS;
    totals.task = task.id;
    Tell(totals);
  } else {
    Tell(ScanFinished{.task = task.id,
                      .options = kItemAction,
                      .status = task.ShouldEnd() ? kEndCancelled : kEndCompleted});
  }
}

// A target list gets an infection record even for an error; a request gets a bare status with the
// code instead.
void AntiVirusService::AnswerAction(const Task& task, const Finding& finding) {
  if (task.request.id == MSG_SCAN_TARGETS) {
    Tell(EncodeFinding(finding, task.id, MSG_INFECTION_FOUND));
  } else if (finding.error != 0) {
    Tell(ActionStatus{task.id, finding.error});
  } else {
    const bool hidden = finding.sample.kind == SampleKind::Hidden;
    Tell(EncodeFinding(finding, task.id, hidden ? MSG_ITEM_ACTION_RESULT : MSG_SCAN_INFECTION));
  }
}

Finding AntiVirusService::Act(const Task& task, Finding finding, uint32_t action) {
  const Sample& sample = finding.sample;
  const DWORD start = GetTickCount();
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
  // ms.
  while (sample.trouble == Trouble::Slow && GetTickCount() - start < slowActionTime &&
         !task.ShouldEnd()) {
    Sleep(kPollMs);
  }

  finding.action = action;
  // Comes first, so that a cancelled task changes no file. RunAction goes on with its remaining
  // items, and each is answered with this error.
  if (task.ShouldEnd()) {
    finding.error = ERROR_CANCELLED;
  } else if (sample.trouble == Trouble::NeedsRestart && sample.IsSpywareType()) {
    // A spyware report cannot say "done, but restart", so the file stays until then.
    finding.error = kCodeRestartNeeded;
  } else {
    finding.error = ActOnSample(finding.path, action, quarantineFolder);
  }
  return finding;
}

}  // namespace standin

// QVMPropertiesDialog: the item actions that the user has chosen, as requests to the service, and
// `DWCallback`, by which they come from outside.

#include <algorithm>
#include <utility>

#include "qvavmod/core/application.h"
#include "qvavmod/core/plugin.h"
#include "qvavmod/scanwizard/scan_page.h"
#include "sdk/qvmpi.h"

namespace {

// A target list carries one action, so items that are to get another must wait for their own.
std::vector<const DetectedItem*> SelectTargets(const DetectedItemList& items) {
  std::vector<const DetectedItem*> selected;
  for (const DetectedItem& item : items) {
    if (item.done || item.requestedAction == ACTION_NONE || item.objectName.IsEmpty()) continue;
    if (selected.empty() || item.requestedAction == selected.front()->requestedAction) {
      selected.push_back(&item);
    }
  }
  return selected;
}

// The service knows an item only within the task that found it; any other goes by its path.
bool GoesByPath(const DetectedItem& item, uint32_t taskId) {
  return item.raw.Get(RawBlock::Word::FindingTask) != taskId &&
         !(taskId == kRealTimeTask && IsSpywareType(item));
}

RequestedItem DescribeRequested(const DetectedItem& item, DetectedItemList& pageItems) {
  RequestedItem requested{.objectName = item.objectName, .threatName = item.threatName};
  const auto isNamed = [&](const DetectedItem& listed) { return requested.IsNamedBy(listed); };
  // A list that comes through `DWCallback` may have ids of its own.
  if (const DetectedItem* copy = pageItems.Find(item.id);
      copy != nullptr && copy->objectName == item.objectName) {
    requested.id = copy->id;
  } else if (const auto named = std::ranges::find_if(pageItems, isNamed);
             named != pageItems.end()) {
    requested.id = named->id;
  }
  return requested;
}

}  // namespace

int __cdecl DWCallback(void* context, int cancel) {
  const auto* action = static_cast<const ActionContext*>(context);
  bool sent = false;
  CQvavmodApp::GetInstance().UsePlugin([&](QVMPropertiesDialog* plugin) {
    // A context from before the last shut-down names an object that has gone.
    if (action == nullptr || plugin == nullptr || action->plugin != plugin) return;
    sent = plugin->ProcessActionRequest(*action, cancel != 0);
  });
  return sent ? 1 : 0;
}

bool QVMPropertiesDialog::ProcessActionRequest(const ActionContext& context, bool cancel) {
  bool sent = false;
  bool cancelAlertAction = false;
  uiMailbox.Call([&] {
    CQAVStatisticsODSPage* page = FindScanPage(context.taskId, true);
    if (page == nullptr) {
      RouteItemResult(context.taskId, nullptr);
    } else if (cancel) {
      // The task-0 page is never closed: it holds the detections that are still to be shown.
      if (page->GetTaskId() == kRealTimeTask) {
        alertRouting.CallOffAction();
        cancelAlertAction = page->IsActionTaskRunning();
      } else {
        actionQueue.GiveUp(page->GetTaskId());
        page->OnCloseRequest();
      }
    } else if (context.itemList != nullptr && !context.itemList->IsEmpty() && !shuttingDown) {
      sent = SendItemAction(context, *page);
    }
  });
  // From the caller's thread, since a service that has let an action time out may not answer this.
  if (cancelAlertAction) SendCancelScan(kRealTimeTask);
  return sent;
}

bool QVMPropertiesDialog::SendItemAction(const ActionContext& context,
                                         CQAVStatisticsODSPage& page) {
  const DetectedItem& first = *context.itemList->GetHead();
  const bool byPath = GoesByPath(first, context.taskId);
  std::optional<ScanTargetBuffer> targets = byPath ? SelectedTargetsBuffer(context) : std::nullopt;
  if (byPath && !targets) return false;

  const DWORD now = GetTickCount();
  ActionRequest request{.pageTaskId = page.GetTaskId(),
                        .pageItems = &page.GetItems(),
                        .isTargetList = byPath,
                        .sentAt = now};
  for (const DetectedItem* item : byPath ? SelectTargets(*context.itemList) : std::vector{&first}) {
    request.items.push_back(DescribeRequested(*item, page.GetItems()));
  }
  if (page.GetTaskId() == kRealTimeTask) {
    alertRouting.NoteRequest(request.items.front().id, first.requestedAction);
  }
  ActionRequest& queued = actionQueue.Add(std::move(request));
  // Its item waits for it, unless it has left the page.
  const auto send = [this, first = first, targets](ActionRequest& held) {
    const uint32_t pageTaskId = held.pageTaskId;
    const bool awaited = GetPageOf(held) != nullptr;
    if (!SendQueuedAction(held, first, targets) && awaited) RouteItemResult(pageTaskId, nullptr);
  };
  // Every run of the alert shows its item anew, so a request of one must not take the task of a
  // request that an earlier run has let go.
  if (page.GetTaskId() != kRealTimeTask || !actionQueue.HoldForTurn(queued, send, now)) {
    return SendQueuedAction(queued, first, targets);
  }
  if (!heldHandlers.WaitForTurns()) {
    // Without the timer only an announcement would let it go.
    actionQueue.LetTurnsPass();
    SendHeldActions();
  }
  return true;
}

bool QVMPropertiesDialog::SendQueuedAction(ActionRequest& request, const DetectedItem& first,
                                           const std::optional<ScanTargetBuffer>& targets) {
  CQAVStatisticsODSPage* page = GetPageOf(request);
  if (page == nullptr) {
    actionQueue.Remove(request);
    return false;
  }
  const CQAVStatisticsODSPage::ActionMarks marksBefore = page->GetActionMarks();
  currentPage = page;
  const QvmaStatus status = targets                ? SendScanTargets(*targets, page, true, {})
                            : IsSpywareType(first) ? SendSingleScanRequest(&first, page, {})
                                                   : SendScanRequest(first, *page);
  if (status == QVMA_OK) {
    // The service has its time from its answer on.
    request.sentAt = GetTickCount();
    return true;
  }
  // The senders have marked the page as waiting for a task that will now neither start nor end.
  page->WithdrawActionRequest(marksBefore);
  actionQueue.Withdraw(request, status == QVMA_E_TIMEOUT || !QVMA_IS_ERROR(status));
  return false;
}

void QVMPropertiesDialog::SendHeldActions() {
  if (!ready || shuttingDown) return;
  while (ActionRequest* due = actionQueue.TakeNextTurn(GetTickCount())) {
    // Taken out first, since it may remove the request.
    const ActionRequest::Send send = std::exchange(due->held, nullptr);
    send(*due);
  }
}

std::optional<ScanTargetBuffer> QVMPropertiesDialog::SelectedTargetsBuffer(
    const ActionContext& context) {
  const std::vector<const DetectedItem*> items = SelectTargets(*context.itemList);
  if (items.empty()) return std::nullopt;
  ScanTargetBuffer buffer{.targetId = context.taskId};
  ScanOptions options;
  options.AddFlags(ScanOption::kTargets);
  options.SetActionFlags(items.front()->requestedAction);
  for (const DetectedItem* item : items) {
    buffer.paths.push_back(item->objectName);
    if (IsDriveItem(*item) || IsDriveLikeItem(*item)) options.AddFlags(ScanOption::kBootAreas);
  }
  buffer.options = options.GetFlags();
  return buffer;
}

const ActionRequest* QVMPropertiesDialog::AnnounceAction(uint32_t taskId,
                                                         std::optional<uint32_t> pageTaskId) {
  actionQueue.Announce(taskId, pageTaskId, GetTickCount());
  heldHandlers.RunAll();
  // Once this task's page has heard of it.
  if (actionQueue.HasHeld()) uiMailbox.Post([this] { SendHeldActions(); });
  return actionQueue.FindByTask(taskId);
}

void QVMPropertiesDialog::NotifyActionsCompleted(const ActionContext& context) {
  if (context.origin != ActionOrigin::ScanPage) return;
  if (CQAVStatisticsODSPage* page = GetPageOfTask(context.taskId)) page->OnActionsCompleted();
}

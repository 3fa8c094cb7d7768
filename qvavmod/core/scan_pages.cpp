// QVMPropertiesDialog: the scan pages, one for each scan task, and the page of task 0.

#include <algorithm>
#include <utility>

#include "framework/library.h"
#include "qvavmod/core/plugin.h"
#include "qvavmod/scanwizard/scan_page.h"
#include "qvavmod/system/product_mutex.h"

namespace {

constexpr char kInstanceMutexName[] = "qvavmod_app";

}  // namespace

// Searches from the closest match to the loosest: a queued action, the page's own task, an action
// on one of its items, and last a page still waiting for its task. The order matters because a
// waiting page takes over the number, and would otherwise claim a task that already has a page.
CQAVStatisticsODSPage* QVMPropertiesDialog::FindScanPage(uint32_t taskId, bool create) {
  uiMailbox.CheckOwnerThread();
  // The page of task 0 is made on demand, even when `create` is false.
  if (taskId == kRealTimeTask && !task0Page) {
    task0Page = std::make_shared<CQAVStatisticsODSPage>(GetOwnModule());
  }
  // A queued request for the task ends the search, even when it leads to no page and the result is
  // null.
  if (const ActionRequest* request = actionQueue.FindByTask(taskId)) return GetPageOf(*request);
  if (CQAVStatisticsODSPage* page = GetPageOfTask(taskId)) return page;
  if (CQAVStatisticsODSPage* page = GetPageOfActionTask(taskId)) return page;
  if (CQAVStatisticsODSPage* waiting = GetPageOfTask(kUnknownTask)) {
    waiting->SetTaskId(taskId);
    return waiting;
  }
  return create ? CreateScanPage(taskId, false) : nullptr;
}

CQAVStatisticsODSPage* QVMPropertiesDialog::GetPageOfTask(uint32_t taskId) const {
  // The page of task 0 is kept apart from `scanPages`, so the loop would not find it.
  if (taskId == kRealTimeTask) return task0Page.get();
  for (const ScanPageEntry& entry : scanPages) {
    if (entry.page->GetTaskId() == taskId) return entry.page.get();
  }
  return nullptr;
}

CQAVStatisticsODSPage* QVMPropertiesDialog::GetPageOfActionTask(uint32_t taskId) const {
  // That is the mark of every item that waits for its task.
  if (taskId == kUnknownTask) return nullptr;
  if (task0Page && task0Page->GetItems().FindByActionTask(taskId) != nullptr)
    return task0Page.get();
  for (const ScanPageEntry& entry : scanPages) {
    if (entry.page->GetItems().FindByActionTask(taskId) != nullptr) return entry.page.get();
  }
  return nullptr;
}

CQAVStatisticsODSPage* QVMPropertiesDialog::GetPageOf(const ActionRequest& request) const {
  // The item pointer is only tested for null; the page is looked up anew by its task number.
  return request.pageItems != nullptr ? GetPageOfTask(request.pageTaskId) : nullptr;
}

CQAVStatisticsODSPage* QVMPropertiesDialog::CreateScanPage(uint32_t taskId, bool singleItem) {
  uiMailbox.CheckOwnerThread();
  // Callers must expect null: no page is made before the plug-in is ready or once it shuts down.
  if (shuttingDown || !ready) return nullptr;
  auto page = std::make_shared<CQAVStatisticsODSPage>(GetOwnModule());
  page->SetTaskId(taskId);
  const bool shown = page->ShowPage();
  if (shown) CreateInstanceMutex();
  // New pages go to the front and the lookups start there, so of two pages that wait with
  // `kUnknownTask` the one opened last gets the next task.
  scanPages.push_front({std::move(page), shown, singleItem});
  return scanPages.front().page.get();
}

LRESULT QVMPropertiesDialog::OnCreateScanPage(WPARAM /*unused*/, LPARAM taskId) {
  // The page's address goes back as the message's result, and is 0 when no page was made.
  return reinterpret_cast<LRESULT>(CreateScanPage(static_cast<uint32_t>(taskId), false));
}

QvmaStatus QVMPropertiesDialog::OpenFreeScanPage() {
  OpenWaitingPage(false);
  return QVMA_OK;
}

CQAVStatisticsODSPage* QVMPropertiesDialog::OpenWaitingPage(bool singleItem) {
  CQAVStatisticsODSPage* page = CreateScanPage(kUnknownTask, singleItem);
  BringPageToFront(page);
  // If no page could be made, this leaves no current page.
  currentPage = page;
  return page;
}

QvmaStatus QVMPropertiesDialog::RemoveScanPage(CQAVStatisticsODSPage* page) {
  uiMailbox.CheckOwnerThread();
  if (page == nullptr) return QVMA_E_NOT_READY;
  const auto entry =
      std::ranges::find(scanPages, page, [](const ScanPageEntry& each) { return each.page.get(); });
  // A page outside the list, such as that of task 0, is closed but neither retired nor released
  // here.
  if (entry == scanPages.end()) {
    page->ClosePage();
    return QVMA_E_NOT_READY;
  }
  // Moved out before the entry is erased, so that the page stays alive for `RetirePage` while
  // lookups by task no longer find it.
  std::shared_ptr<CQAVStatisticsODSPage> unlisted = std::move(entry->page);
  scanPages.erase(entry);
  RetirePage(std::move(unlisted));
  // Pages that were never shown do not keep the mutex.
  if (std::ranges::none_of(scanPages, &ScanPageEntry::shown)) CloseInstanceMutex();
  return QVMA_OK;
}

void QVMPropertiesDialog::RetirePage(std::shared_ptr<CQAVStatisticsODSPage> page) {
  // The queue lets go of the page's items while these still exist. The page object is handed to
  // `DeleteLater` at the end instead of being destroyed here, which matters when one of its own
  // methods led to this call.
  actionQueue.ForgetPage(page->GetItems());
  page->ClosePage();
  // Only now, since a page that stops its task makes itself the current one.
  if (currentPage == page.get()) {
    currentPage = nullptr;
    currentPageClosed = true;
  }
  DeleteLater(std::move(page));
}

void QVMPropertiesDialog::StopAllScanPages() {
  while (!scanPages.empty()) {
    // This copy keeps the page alive through both calls, even if cancelling already takes it off
    // the list. Each round removes the front page, so the loop ends.
    const std::shared_ptr<CQAVStatisticsODSPage> page = scanPages.front().page;
    page->OnCancelButton();
    RemoveScanPage(page.get());
  }
}

void QVMPropertiesDialog::DeleteScanPages() {
  StopAllScanPages();
  // `exchange` clears the member first, so nothing finds the page of task 0 while it is being
  // closed.
  if (task0Page) RetirePage(std::exchange(task0Page, nullptr));
}

CQAVStatisticsODSPage* QVMPropertiesDialog::GetCurrentScanPage() const { return currentPage; }

void QVMPropertiesDialog::SetCurrentScanPage(CQAVStatisticsODSPage* page) {
  // A pointer to a page that is no longer kept is ignored, since it would outlast its page; null
  // clears the current page.
  const bool listed =
      page == task0Page.get() || std::ranges::any_of(scanPages, [page](const ScanPageEntry& entry) {
        return entry.page.get() == page;
      });
  if (listed || page == nullptr) currentPage = page;
}

void QVMPropertiesDialog::BringPageToFront(CQAVStatisticsODSPage* page) {
  if (page != nullptr) page->BringToFront();
}

void QVMPropertiesDialog::CreateInstanceMutex() {
  if (instanceMutex) return;
  ProductMutex mutex = CreateProductMutex(kInstanceMutexName);
  // If the name was already taken, the handle is not kept and `instanceMutex` stays empty, so the
  // next page shown tries again.
  if (!mutex.AlreadyExisted()) instanceMutex = std::move(mutex.handle);
}

void QVMPropertiesDialog::CloseInstanceMutex() {
  // Another program may have it open, and wait for it.
  if (instanceMutex) ReleaseMutex(instanceMutex.Get());
  instanceMutex.Reset();
}

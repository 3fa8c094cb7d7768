/*
 * Checks how tasks are matched to scan pages, and how long a page object lives. The fixture
 * reaches into the plugin directly and runs each lookup or removal on the UI thread. To see when a
 * page's memory goes, the second test replaces free with a version that watches one address.
 */
#include <doctest/doctest.h>

#include <malloc.h>

#include <atomic>

#include "qvavmod/scanwizard/scan_page.h"
#include "tests/support/import_patch.h"
#include "tests/support/linked_plugin.h"

namespace {

using Page = CQAVStatisticsODSPage;

std::atomic<const void*> watched = nullptr;
std::atomic<bool> watchedWasFreed = false;

// The page may lie inside its block and not at its start, so the whole range of the block is
// compared. The block is then released by the free of msvcrt.dll, looked up by name.
void __cdecl FreeWatching(void* block) {
  const char* start = static_cast<char*>(block);
  if (block != nullptr && watched >= start && watched < start + _msize(block)) {
    watchedWasFreed = true;
  }
  FindFunction<void __cdecl(void*)>(GetModuleHandleA("msvcrt.dll"), "free")(block);
}

struct PageList : test::LinkedPlugin {
  PageList() {
    service.SetScripted(true);
    Start();
  }

  template <typename Work>
  auto OnUiThread(Work work) {
    // The work must return a value that can be default-constructed. The captures by reference rely
    // on the call having finished when it returns.
    decltype(work()) result{};
    REQUIRE(plugin.GetUiMailbox().Call([&] { result = work(); }));
    return result;
  }

  Page* Find(uint32_t task, bool create = false) {
    return OnUiThread([&] { return plugin.FindScanPage(task, create); });
  }

  Page* Current() {
    return OnUiThread([this] { return plugin.GetCurrentScanPage(); });
  }

  Page* OpenWaiting() {
    OnUiThread([this] { return plugin.OpenFreeScanPage(); });
    return Current();
  }

  QvmaStatus Remove(Page* page) {
    return OnUiThread([&] { return plugin.RemoveScanPage(page); });
  }
};

}  // namespace

TEST_CASE_FIXTURE(PageList, "a task finds its page, takes a waiting one, or gets a new one") {
  CHECK(Find(7) == nullptr);
  Page* waiting = OpenWaiting();
  REQUIRE(waiting != nullptr);

  // The real-time task gets a page without a window, does not take the waiting one, and cannot
  // have its page removed.
  Page* realTime = Find(kRealTimeTask);
  CHECK(realTime != waiting);
  CHECK_FALSE(realTime->Exists());
  CHECK(Remove(realTime) == QVMA_E_NOT_READY);
  CHECK(Find(kRealTimeTask) == realTime);

  CHECK(Find(7) == waiting);
  CHECK(Find(8) == nullptr);
  Page* made = Find(8, true);
  REQUIRE(made != nullptr);
  CHECK(made->Exists());
  CHECK(Find(7) == waiting);

  CHECK(Remove(waiting) == QVMA_OK);
  CHECK(Find(7) == nullptr);
  CHECK(Find(8) == made);
}

TEST_CASE_FIXTURE(PageList, "a page that goes is current no more, and outlives its own handler") {
  Page* page = OpenWaiting();
  watched = page;
  const test::ImportPatch patch("free", FreeWatching);

  bool freedAtOnce = true;
  SUBCASE("closed by a second Cancel") {
    // The flag is read while the handler is still on the UI thread, where the page must not have
    // been freed yet.
    freedAtOnce = OnUiThread([page] {
      page->OnCancelButton();
      page->OnCancelButton();
      return watchedWasFreed.load();
    });
  }
  SUBCASE("removed while it still has to stop its task") {
    freedAtOnce = OnUiThread([&] {
      plugin.RemoveScanPage(page);
      return watchedWasFreed.load();
    });
  }
  CHECK_FALSE(freedAtOnce);
  CHECK(Current() == nullptr);
  CHECK(service.Count(standin::MSG_CANCEL_SCAN) == 1);
  CHECK(test::WaitUntil([] { return watchedWasFreed.load(); }));
  // The test runs once for each subcase and these two are globals, so they have to be reset for
  // the next run.
  watched = nullptr;
  watchedWasFreed = false;
}

/*
 * Checks what becomes of a request to act on detected items, from the bytes that reach the service
 * to the item that its answer marks. One group of cases calls the exported callback with a context
 * built by hand and compares the message sent. The other drives a linked plug-in: a scripted
 * service tells it of scans, the case asks for deletions, announces action tasks by number and
 * reads the pages back. Announcements carry no item, so the order of requests and announcements in
 * a case is part of what it tests.
 */
#include <doctest/doctest.h>

#include <atomic>
#include <cstdlib>

#include "qvavmod/core/report_items.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/scanwizard/scan_page.h"
#include "sdk/qvavmsg.h"
#include "tests/support/controls.h"
#include "tests/support/import_patch.h"
#include "tests/support/linked_plugin.h"
#include "tests/support/module_host.h"
#include "tests/support/window_finder.h"

namespace {

using standin::Bytes;
using standin::Infection;
using standin::kDefaultTask;
using standin::kItemAction;
using standin::ScanFinished;
using standin::TaskStarted;
using standin::WordAt;

// No export gives out the plug-in object, so the test sees it being allocated.
std::atomic<void*> pluginAddress = nullptr;
void* __cdecl Allocate(size_t size) {
  void* block = std::malloc(size);
  // The size alone picks out the object, and a later block of the same size would replace the
  // address kept here.
  if (size == sizeof(QVMPropertiesDialog)) pluginAddress = block;
  return block;
}

// Holds a started module and a context that names its real plug-in object, so that a case only has
// to fill the list and call.
struct Callback : test::ModuleHost {
  Callback() {
    service.SetScripted(true);
    {
      // The patch covers the start alone, when the plug-in is allocated. Blocks allocated later
      // cannot overwrite the address.
      const test::ImportPatch patch("malloc", Allocate, Library());
      Start();
    }
    context.plugin = static_cast<QVMPropertiesDialog*>(pluginAddress.load());
    service.Tell(TaskStarted{});
    service.Tell(ScanFinished{});
  }

  // The infection goes through the wire format and back, so the item is what the module itself
  // would make of a report. AddTail hands out the element in the list, which is why the action set
  // here reaches the callback.
  void Add(const Infection& infection, uint32_t action) {
    const InfectionReport report = DecodeScanInfection(Encode(infection).data).value();
    items.AddTail(ItemOfInfection(report, true)).requestedAction = action;
  }

  int Call(int cancel = 0) { return Exports().callback(&context, cancel); }

  // The last one, with its caller left out.
  [[nodiscard]] Bytes Request() const {
    Bytes request = service.Received(standin::MSG_SCAN_REQUEST).back().data;
    // The words at 8 and 12 differ from call to call. ItemRequest leaves them zero too, so whole
    // messages can be compared.
    standin::PutWord(request, 8, 0);
    standin::PutWord(request, 12, 0);
    return request;
  }

  DetectedItemList items;
  // The context points at the fixture's own list, so items added later are seen by the next call
  // without touching the context.
  ActionContext context{.taskId = kDefaultTask, .itemList = &items};
};

// The module's clock once the service has had its time to announce a task.
std::atomic<DWORD> turnTimeOver = 0;
DWORD WINAPI TurnTimeOver() { return turnTimeOver; }

// Ten words make up the first 40 bytes, with the task at 24 and the options at 36, and the rest up
// to the size is zero. A size below 40 would cut the header off.
Bytes ItemRequest(uint32_t size, uint32_t kind, uint32_t options) {
  Bytes bytes = standin::Words({size, kind, 0, 0, kItemAction, 0, kDefaultTask, 0, 0, options});
  bytes.resize(size);
  return bytes;
}

// Finished scans whose pages can be looked into.
struct Pages : test::LinkedPlugin {
  Pages() {
    service.SetScripted(true);
    Start();
  }

  // Detections are told in the order of the paths, so the index of a path is also its index in
  // Items.
  void Scan(uint32_t task, std::initializer_list<const char*> paths) {
    service.Tell(TaskStarted{task});
    for (const char* path : paths) service.Tell(Infection{.task = task, .path = path});
    service.Tell(ScanFinished{task});
  }

  // After all that the service has said so far.
  template <typename Look>
  auto Read(uint32_t task, Look look) {
    // The result is made before the call and assigned inside it, so a look must return a type that
    // can be default-constructed and assigned. The page has to exist, since its pointer is
    // followed unchecked.
    decltype(look(*plugin.GetPageOfTask(task))) seen{};
    REQUIRE(plugin.GetUiMailbox().Call([&] { seen = look(*plugin.GetPageOfTask(task)); }));
    return seen;
  }

  // In the order of their detection.
  std::vector<DetectedItem> Items(uint32_t task) {
    // The items are copied while the mailbox call runs, so the caller can examine them after the
    // page has moved on.
    std::vector<DetectedItem> items = Read(task, [](const CQAVStatisticsODSPage& page) {
      return std::vector(page.GetItems().begin(), page.GetItems().end());
    });
    // Cases pick items by index, which holds only if the page's own order has no say in it.
    std::ranges::sort(items, {}, &DetectedItem::id);
    return items;
  }

  bool IsWaiting(uint32_t task) {
    return Read(task, [](const CQAVStatisticsODSPage& page) { return page.IsActionTaskRunning(); });
  }

  // Works on a copy of the item, as a caller with a list of its own would. The page learns of the
  // action only through ProcessActionRequest, whose result tells whether the request was accepted.
  bool Delete(uint32_t task, size_t index) {
    DetectedItemList list;
    list.AddTail(Items(task).at(index)).requestedAction = ACTION_DELETE;
    return plugin.ProcessActionRequest({.taskId = task, .itemList = &list}, false);
  }
};

}  // namespace

TEST_CASE_FIXTURE(Callback, "DWCallback sends the action of a virus-type item") {
  const CString longPath = "C:\\" + std::string(600, 'a');
  const struct {
    Infection infection;
    uint32_t action;
    uint32_t kind;
    uint32_t options;
  } cases[] = {{{},
                ACTION_DISINFECT,
                standin::kind::kTargets,
                standin::option::kTarget | standin::option::kDisinfect},
               {{.path = longPath},
                ACTION_DELETE,
                standin::kind::kTargets,
                standin::option::kTarget | standin::option::kDelete},
               {AsSuspected(Infection{}), ACTION_RENAME, standin::kind::kHidden,
                standin::option::kTarget | standin::option::kRename},
               {{},
                ACTION_QUARANTINE,
                standin::kind::kTargets,
                standin::option::kTarget | standin::option::kQuarantine},
               {{.path = ""},
                ACTION_DELETE,
                standin::kind::kTargets,
                standin::option::kTarget | standin::option::kDelete}};
  for (const auto& [infection, action, kind, options] : cases) {
    // Each request must carry one item, so that the expected bytes depend on that case alone.
    items.RemoveAll();
    Add(infection, action);
    REQUIRE(Call() == 1);
    const auto length = static_cast<uint32_t>(infection.path.GetLength());
    // The size grows with the path: the long one has 3 + 600 characters, so its request takes 1312
    // + 603 = 1915 bytes. The text with its terminator fills 604 bytes from 1308 and leaves three
    // zero bytes at the end.
    Bytes expected = ItemRequest(1312 + length, kind, options);
    // Without a path the word at 1304 stays zero and no text follows, so the request keeps its
    // least size of 1312.
    if (length != 0) {
      standin::PutWord(expected, 1304, 1);
      standin::PutText(expected, 1308, length + 1, infection.path);
    }
    CHECK(Request() == expected);
  }
  // The last object has no name, so its request names no target: the header says how long it is.
  CHECK(WordAt(Request(), 0) == QVAV_SCAN_REQUEST_SIZE_WITHOUT_TARGETS);
}

TEST_CASE_FIXTURE(Callback, "DWCallback gives a spyware item back to the service") {
  const Bytes report = Encode(standin::Spyware{}).data;
  items.AddTail(ItemOfSpyware(DecodeSpywareItemReport(report).value())).requestedAction =
      ACTION_QUARANTINE;
  REQUIRE(Call() == 1);
  Bytes expected = ItemRequest(1313, standin::kind::kSpyware,
                               standin::option::kSpywareQuarantine | standin::option::kReport);
  standin::PutWord(expected, 56, standin::ACTION_QUARANTINE);
  standin::PutWord(expected, 60, 1);
  // The report goes back as it came, except for its first 28 bytes, which give way to the
  // request's own 64. Any change to the item's stored report would show here.
  std::copy(report.begin() + 28, report.end(), expected.begin() + 64);
  CHECK(Request() == expected);

  // The same item is sent again, now to a service that refuses it, and the refusal must come out
  // as 0.
  service.AnswerWith(standin::MSG_SCAN_REQUEST, {QVMA_E_FAILED});
  CHECK(Call() == 0);
}

TEST_CASE_FIXTURE(Callback, "another task's items go by their paths, those with one action only") {
  // Neither item gives cause for a request: the first is already done, the second has no action.
  // Both stay in the list for the next call, where they must again be passed over.
  Add({.task = 99, .path = "done"}, ACTION_RENAME);
  items.GetHead()->done = true;
  Add({.path = "left alone"}, ACTION_NONE);
  CHECK(Call() == 0);

  Add({.path = "C:\\one"}, ACTION_DELETE);
  Add({.path = "C:\\keep"}, ACTION_DISINFECT);
  Add({.path = "D:"}, ACTION_DELETE);
  // The first open item asks for deletion, so the two deletions go out together and the
  // disinfection of C:\keep is left behind. The item of task 99 makes this a list of targets
  // rather than an item request.
  REQUIRE(Call() == 1);
  const Bytes data = test::WaitForMessage(service, standin::MSG_SCAN_TARGETS).data;
  // The second word is taken from the message itself, so its value is not tested. The count of 2
  // covers the two names, and an empty text closes the list.
  CHECK(data ==
        standin::Join({standin::Words({GetCurrentProcessId(), WordAt(data, 4), kDefaultTask,
                                       standin::option::kTarget | standin::option::kBootSectors |
                                           standin::option::kDelete,
                                       2}),
                       standin::Text("C:\\one"), standin::Text("D:"), standin::Text("")}));
  CHECK(service.Count(standin::MSG_SCAN_REQUEST) == 0);
}

TEST_CASE_FIXTURE(Callback, "DWCallback cancels, and refuses what is no context of this module") {
  // The handle is taken while the page exists, since it is needed after the cancel to show that
  // the window has gone.
  HWND page = test::WaitForWindowHolding(IDC_SCAN_STATUS);
  CHECK(Call() == 0);
  Add({}, ACTION_DELETE);
  CHECK(Exports().callback(nullptr, 0) == 0);
  ActionContext foreign = context;
  foreign.plugin = nullptr;
  CHECK(Exports().callback(&foreign, 0) == 0);
  CHECK(service.Count(standin::MSG_SCAN_REQUEST) == 0);

  // The unchanged context is accepted, so the zeros above came from the null pointers and not from
  // the item.
  REQUIRE(Call() == 1);
  CHECK(Call(1) == 0);
  CHECK(TaskOf(test::WaitForMessage(service, standin::MSG_CANCEL_SCAN)) == kDefaultTask);
  // By now the page has gone, and a repeated cancel must do no harm.
  CHECK(Call(1) == 0);
  CHECK_FALSE(IsWindow(page));
  Stop();
  // The context still holds the plug-in's address from before the stop, and the call has to return
  // 0 all the same.
  CHECK(Call() == 0);
}

TEST_CASE_FIXTURE(Pages, "a request that cannot go out leaves no mark") {
  Scan(1, {"a", "b"});
  service.AnswerWith(standin::MSG_SCAN_REQUEST, {QVMA_E_TIMEOUT});
  CHECK_FALSE(Delete(1, 0));
  CHECK_FALSE(IsWaiting(1));
  CHECK(Read(1, [](const CQAVStatisticsODSPage& page) { return page.IsScanDone(); }));

  service.AnswerAsUsual();
  REQUIRE(Delete(1, 1));
  // Task 10 goes to the second item, the only one whose request was accepted. The first would get
  // it if the failed request had left a mark.
  AnnounceAction(10);
  CHECK(Items(1)[0].actionTaskId == 0);
  CHECK(Items(1)[1].actionTaskId == 10);
}

TEST_CASE_FIXTURE(Pages, "a task that a request given up may have started waits to be placed") {
  Scan(1, {"a", "b"});
  // A timeout does not tell whether the service took the request, so the next task announced may
  // belong to either deletion.
  service.AnswerWith(standin::MSG_SCAN_REQUEST, {QVMA_E_TIMEOUT});
  CHECK_FALSE(Delete(1, 0));
  service.AnswerAsUsual();
  REQUIRE(Delete(1, 1));
  AnnounceAction(10);
  service.Tell(standin::ActionStatus{10, ERROR_ACCESS_DENIED});
  service.Tell(ScanFinished{10, kItemAction});
  // Task 10 has failed and ended, yet the page goes on waiting: its outcome cannot be given to an
  // item until it is known whose task it was.
  CHECK(IsWaiting(1));

  size_t failed = 0;
  SUBCASE("a further task shows that it was the earlier one's") {
    // Two requests and two tasks pair up in order: 10 was the first item's after all, so its error
    // goes there, and 11 is the second's, which is still awaited.
    AnnounceAction(11);
    CHECK(Items(1)[1].actionTaskId == 11);
    CHECK(IsWaiting(1));
  }
  SUBCASE("without one in time it was the later one's") {
    failed = 1;
    // The time is set before the patch, because the module may ask the clock as soon as it is in
    // place.
    turnTimeOver = GetTickCount() + ActionQueue::kTurnTimeMs;
    const test::ImportPatch clock("GetTickCount", TurnTimeOver);
    // SendMessage returns after the timer has been handled, so the checks can follow at once.
    SendMessageA(plugin.GetSafeHwnd(), WM_TIMER, 1, 0);
    CHECK_FALSE(IsWaiting(1));
  }
  CHECK(Items(1)[failed].errorCode == ERROR_ACCESS_DENIED);
  // The index is 0 or 1, so 1 - failed is the other item, which must not share the error.
  CHECK_FALSE(Items(1)[1 - failed].done);
}

TEST_CASE_FIXTURE(Pages, "an action that is announced late keeps the scan's counts") {
  service.Tell(standin::TaskInfo{.task = 1});
  service.Tell(standin::Statistics{.id = standin::MSG_SCAN_STATUS, .task = 1, .infected = 3});
  // Task 10 turns out to act for a scan that already has counts. Treating it as a new scan would
  // lose the 3 infections.
  service.Tell(standin::TaskInfo{.task = 10, .actsFor = 1});
  CHECK(Read(1, [](const CQAVStatisticsODSPage& page) { return page.GetCounters().virusCount; }) ==
        3);
}

TEST_CASE_FIXTURE(Pages, "answers reach the item that was asked for, among namesakes and pages") {
  Scan(1, {"same", "same", "same"});
  Scan(2, {"same"});
  REQUIRE(Delete(1, 1));
  REQUIRE(Delete(2, 0));
  AnnounceAction(10);
  AnnounceAction(11);
  // The later action is answered first. It must end the wait of page 2 alone, although page 1 has
  // been waiting longer and holds items of the same name.
  service.Tell(standin::ActionStatus{11, ERROR_ACCESS_DENIED});
  service.Tell(ScanFinished{11, kItemAction});
  CHECK(Items(2)[0].result == RESULT_NOT_CHANGED);
  CHECK_FALSE(IsWaiting(2));
  CHECK(IsWaiting(1));

  service.Tell(Infection{.task = 10, .path = "same", .result = RESULT_DELETED});
  std::vector<uint32_t> results;
  for (const DetectedItem& item : Items(1)) results.push_back(item.result);
  // Only the middle item was asked for, and three results in all show that the answer was not
  // added as a new detection.
  CHECK(results == std::vector{RESULT_NONE, RESULT_DELETED, RESULT_NONE});
}

TEST_CASE_FIXTURE(Pages, "the end of an earlier action does not end the wait for the next") {
  Scan(1, {"a", "b"});
  REQUIRE(Delete(1, 0));
  AnnounceAction(10);
  REQUIRE(Delete(1, 1));
  // The second end is a duplicate. Counting ends instead of matching their task would let it stand
  // for the deletion that has not been announced yet.
  for (int repeat = 0; repeat < 2; ++repeat) service.Tell(ScanFinished{10, kItemAction});
  CHECK(IsWaiting(1));
  AnnounceAction(11);
  service.Tell(standin::Statistics{.id = standin::MSG_SCAN_STATUS, .task = 11});
  CHECK_FALSE(IsWaiting(1));
}

TEST_CASE_FIXTURE(Pages, "the action of a page that has gone is not taken for another's") {
  Scan(1, {"a"});
  Scan(2, {"b"});
  REQUIRE(Delete(1, 0));
  REQUIRE(Delete(2, 0));
  // The page is removed after its request went out, so its claim to the next announced task
  // outlives it. The new free page must not inherit that claim.
  plugin.GetUiMailbox().Call([this] {
    plugin.RemoveScanPage(plugin.GetPageOfTask(1));
    plugin.OpenFreeScanPage();
  });
  AnnounceAction(10);
  service.Tell(standin::ActionStatus{10, ERROR_CANCELLED});
  service.Tell(ScanFinished{10, kItemAction});
  // Task 10 was the removed page's, so page 2 keeps waiting for its own and takes no error from
  // it.
  CHECK(IsWaiting(2));
  CHECK(Items(2)[0].errorCode == 0);
  CHECK(Items(kUnknownTask).empty());
}

TEST_CASE_FIXTURE(Pages, "a report that answers nothing is a new detection") {
  Scan(1, {"a"});
  REQUIRE(Delete(1, 0));
  AnnounceAction(10);
  // Both reports come under the scan's task 1, not the action's task 10, so they add two items to
  // the one there and leave the deletion open.
  service.Tell(Infection{.task = 1, .path = "late"});
  service.Tell(standin::Spyware{.task = 1});
  const std::vector<DetectedItem> items = Items(1);
  REQUIRE(items.size() == 3);
  CHECK_FALSE(items[0].done);
  CHECK(items[1].objectName == "late");
}

TEST_CASE_FIXTURE(Pages, "a report under a target list's task that names none of it is no answer") {
  service.Tell(standin::TaskInfo{.task = 1});
  for (const char* path : {"C:\\a", "C:\\b"}) {
    service.Tell(Infection{.id = standin::MSG_INFECTION_FOUND, .task = 1, .path = path});
  }
  service.Tell(standin::Statistics{.id = standin::MSG_SCAN_STATUS, .task = 1});
  DetectedItemList list;
  for (const DetectedItem& item : Items(1)) list.AddTail(item).requestedAction = ACTION_DELETE;
  REQUIRE(plugin.ProcessActionRequest({.taskId = 1, .itemList = &list}, false));
  // The announcement below may follow only once the list has reached the service, or it would
  // answer a request not yet made.
  test::WaitForMessage(service, standin::MSG_SCAN_TARGETS);
  service.Tell(standin::TaskInfo{.task = 10, .actsFor = 1});

  // The path matches neither target, so it is added as a third item, while the report for C:\b
  // marks the second one and the first stays open.
  service.Tell(Infection{.id = standin::MSG_INFECTION_FOUND, .task = 10, .path = "C:\\renamed"});
  service.Tell(Infection{
      .id = standin::MSG_INFECTION_FOUND, .task = 10, .path = "C:\\b", .result = RESULT_DELETED});
  const std::vector<DetectedItem> items = Items(1);
  REQUIRE(items.size() == 3);
  CHECK_FALSE(items[0].done);
  CHECK(items[1].result == RESULT_DELETED);
  CHECK(items[2].objectName == "C:\\renamed");
  CHECK_FALSE(items[2].done);
}

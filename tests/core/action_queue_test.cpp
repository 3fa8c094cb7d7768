#include "qvavmod/core/action_queue.h"

#include <doctest/doctest.h>

#include "tests/support/detected_items.h"

namespace {

DetectedItem Named(std::string_view name) { return test::MakeItem(ItemKind::Virus, name); }

DetectedItem Unnamed(std::string_view threat) {
  DetectedItem item = Named("");
  item.threatName = CString(threat);
  return item;
}

// Two pages with one item each.
struct Queue {
  ActionRequest& Ask(uint32_t pageTask, const DetectedItem& item, bool byPath = false) {
    return queue.Add({.pageTaskId = pageTask,
                      .pageItems = pageTask == 1 ? &firstPage : &secondPage,
                      .items = {{item.id, item.objectName, item.threatName}},
                      .isTargetList = byPath,
                      .sentAt = now});
  }

  const ActionRequest* Announce(uint32_t task) { return queue.Announce(task, std::nullopt, now); }

  ItemId Answer(uint32_t task, std::string_view name) {
    const auto match = queue.MatchReport(task, Named(name), now);
    return match ? match->itemId : kNoItem;
  }

  DetectedItemList firstPage;
  DetectedItemList secondPage;
  DetectedItem& a = firstPage.AddTail(Named("a"));
  DetectedItem& b = secondPage.AddTail(Named("b"));
  ActionQueue queue;
  DWORD now = 0xFFFFFF00;
};

}  // namespace

TEST_CASE_FIXTURE(Queue, "an announced task goes to the oldest request that can have started it") {
  Ask(2, b);
  Ask(1, a);
  SUBCASE("the oldest") {
    Announce(10);
    CHECK(b.actionTaskId == 10);
    CHECK(a.actionTaskId == kUnknownTask);
    Announce(10);
    CHECK(a.actionTaskId == kUnknownTask);
  }
  SUBCASE("also when its page has gone") {
    queue.ForgetPage(secondPage);
    CHECK(Announce(10)->pageItems == nullptr);
    Announce(11);
    CHECK(a.actionTaskId == 11);
  }
  SUBCASE("but not long after that") {
    queue.ForgetPage(secondPage);
    now += 60'000;
    Announce(10);
    CHECK(a.actionTaskId == 10);
  }
  SUBCASE("one that was given up comes last, unless both are announced") {
    queue.GiveUp(2);
    Announce(10);
    CHECK(a.actionTaskId == 10);
    CHECK(Answer(10, "b.renamed") == kNoItem);
    Announce(11);
    CHECK(b.actionTaskId == 10);
    CHECK(a.actionTaskId == 11);
  }
  SUBCASE("but a task that has named its item stays") {
    queue.GiveUp(2);
    Announce(10);
    CHECK(Answer(10, "a") == a.id);
    Announce(11);
    CHECK(b.actionTaskId == 11);
  }
  SUBCASE("a target list is announced with its page") {
    const DetectedItem& listed = firstPage.AddTail(Named("c"));
    Ask(1, listed, true);
    queue.Announce(10, 1, now);
    CHECK(listed.actionTaskId == 10);
  }
}

TEST_CASE_FIXTURE(Queue, "an answer that names another request's item takes its task there") {
  Ask(1, a);
  queue.GiveUp(1);
  Ask(2, b);
  Announce(10);
  CHECK(Answer(10, "a") == a.id);
  CHECK(a.actionTaskId == 10);
  CHECK(b.actionTaskId == kUnknownTask);
  Announce(11);
  CHECK(queue.MatchStatus(11)->itemId == b.id);
}

TEST_CASE_FIXTURE(Queue, "a request that was answered under its page's task keeps no other's") {
  Ask(2, b);
  REQUIRE(Answer(2, "b") == b.id);
  Ask(1, a);
  Announce(10);
  CHECK(Answer(10, "a.renamed") == kNoItem);
  CHECK(Answer(10, "a") == a.id);
  CHECK(a.actionTaskId == 10);
}

TEST_CASE_FIXTURE(Queue,
                  "a report is an answer by its name, or as the first of the action's task") {
  Ask(1, a);
  Announce(10);
  CHECK(Answer(1, "other") == kNoItem);
  CHECK(Answer(2, "a") == kNoItem);
  CHECK(Answer(10, "a.renamed") == a.id);
  CHECK(Answer(10, "other") == kNoItem);
  CHECK(Answer(1, "a") == a.id);

  Ask(2, b);
  queue.GiveUp(2);
  Announce(11);
  CHECK(Answer(11, "other") == kNoItem);
  CHECK(Answer(11, "b") == b.id);
}

TEST_CASE_FIXTURE(Queue,
                  "a report of another file of the page is that file's, not a renamed copy") {
  const DetectedItem& other = firstPage.AddTail(Named("c"));
  const DetectedItem& unnamed = firstPage.AddTail(Unnamed("Spy"));
  Ask(1, a);
  Announce(10);
  SUBCASE("before the answer") {
    CHECK(Answer(10, "c") == other.id);
    CHECK(queue.MatchReport(10, Unnamed("Spy"), now)->itemId == unnamed.id);
    CHECK(Answer(10, "a.renamed") == a.id);
  }
  SUBCASE("after it") {
    REQUIRE(Answer(10, "a") == a.id);
    CHECK(Answer(10, "c") == other.id);
  }
  CHECK(a.actionTaskId == 10);
  CHECK(other.actionTaskId != 10);
}

TEST_CASE_FIXTURE(Queue, "in real time, a mere touch of another waiting file answers nothing") {
  const DetectedItem& other = secondPage.AddTail(Named("c"));
  Ask(kRealTimeTask, b);
  Announce(10);
  CHECK(Answer(10, "c") == kNoItem);
  DetectedItem deleted = Named("c");
  deleted.result = RESULT_DELETED;
  CHECK(queue.MatchReport(10, deleted, now)->itemId == other.id);
  CHECK(Answer(10, "b.renamed") == b.id);
}

TEST_CASE_FIXTURE(Queue, "a report without an object name answers the item of its threat name") {
  const DetectedItem& first = firstPage.AddTail(Unnamed("First"));
  const DetectedItem& second = firstPage.AddTail(Unnamed("Second"));
  Ask(1, first);
  Ask(1, second);
  uint32_t task = 1;
  SUBCASE("under its page's task") {}
  SUBCASE("under the task of the other item's request") {
    task = Announce(10)->taskId;
    REQUIRE(first.actionTaskId == 10);
  }
  const auto match = queue.MatchReport(task, Unnamed("Second"), now);
  REQUIRE(match);
  CHECK(match->itemId == second.id);
  CHECK(first.actionTaskId != 10);
}

TEST_CASE_FIXTURE(Queue,
                  "a request is held behind one that was let go, until its task or its time") {
  ActionRequest& earlier = Ask(2, b);
  ActionRequest& later = Ask(1, a);
  const auto hold = [&] {
    return queue.HoldForTurn(
        later, [](ActionRequest&) {}, now);
  };
  SUBCASE("not behind one that is waited for") { CHECK(!hold()); }
  SUBCASE("behind one whose page gave up, until its task comes") {
    queue.GiveUp(2);
    REQUIRE(hold());
    CHECK(queue.TakeNextTurn(now) == nullptr);
    CHECK(Announce(10) == &earlier);
    CHECK(queue.TakeNextTurn(now) == &later);
  }
  SUBCASE("behind one whose item has gone, until the service has had its time") {
    queue.ForgetItem(b.id);
    REQUIRE(hold());
    SUBCASE("by the timer") { queue.LetTurnsPass(); }
    SUBCASE("by the clock") { now += ActionQueue::kTurnTimeMs + 1; }
    // Held as the earlier one went out: its hold ends as the earlier one's time does.
    SUBCASE("by the end of its own hold") { now += ActionQueue::kTurnTimeMs; }
    REQUIRE(queue.TakeNextTurn(now) == &later);
    later.held = nullptr;
    // The earlier one has lost its claim to the next task.
    CHECK(Announce(10) == &later);
    CHECK(a.actionTaskId == 10);
  }
  SUBCASE("a held one that is called off never goes") {
    queue.GiveUp(2);
    REQUIRE(hold());
    CHECK(a.actionTaskId == kUnknownTask);
    queue.DropHeld(1);
    CHECK(!queue.HasHeld());
    CHECK(queue.TakeNextTurn(now) == nullptr);
    CHECK(a.actionTaskId == 0);
  }
}

TEST_CASE_FIXTURE(Queue, "a report of a file that another request names is no renamed copy") {
  Ask(2, b);
  Announce(9);
  REQUIRE(Answer(9, "b") == b.id);
  Ask(1, a);
  Announce(10);
  CHECK(Answer(10, "b") == kNoItem);
  CHECK(Answer(10, "a.renamed") == a.id);
}

// The doubt whose time is over ends with the claims of the requests before its own; a later
// request's claim on a younger task stays.
TEST_CASE_FIXTURE(Queue, "ending one task's doubt leaves a younger doubt of a later request") {
  const DetectedItem& c = firstPage.AddTail(Named("c"));
  const DetectedItem& d = secondPage.AddTail(Named("d"));
  Ask(2, b);
  queue.GiveUp(2);
  Ask(1, a);
  Announce(10);
  Ask(2, d);
  queue.GiveUp(2);
  Ask(1, c);
  Announce(11);
  REQUIRE(a.actionTaskId == 10);
  REQUIRE(c.actionTaskId == 11);
  REQUIRE(queue.IsInDoubt(10));
  REQUIRE(queue.IsInDoubt(11));
  queue.EndDoubts(10);
  CHECK(!queue.IsInDoubt(10));
  CHECK(queue.IsInDoubt(11));
  queue.EndDoubts(11);
  CHECK(!queue.IsInDoubt(11));
}

// A target list's task comes with its task info, which names its page; any other's with the start
// of its task.
TEST_CASE_FIXTURE(Queue, "a task goes only to a request that its kind of announcement can name") {
  const DetectedItem& listed = firstPage.AddTail(Named("c"));
  const ActionRequest& targets = Ask(1, listed, true);
  CHECK(Announce(10) == nullptr);
  CHECK(listed.actionTaskId == kUnknownTask);
  const ActionRequest& single = Ask(1, a);
  CHECK(queue.Announce(11, 2, now) == nullptr);
  CHECK(queue.Announce(11, 1, now) == &targets);
  CHECK(queue.Announce(12, 1, now) == nullptr);
  CHECK(Announce(13) == &single);
  // Nor does a report move a task to a request of the other kind.
  const auto match = queue.MatchReport(13, Named("c"), now);
  REQUIRE(match);
  CHECK(match->request == &single);
  CHECK(!match->requested);
  CHECK(a.actionTaskId == 13);
  CHECK(listed.actionTaskId == 11);
}

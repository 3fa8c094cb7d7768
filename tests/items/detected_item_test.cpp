/*
 * Checks when an item counts as resolved, how the wizard's page counts its items, and how a list
 * finds items by id and by action task. The items are made by a helper and then altered field by
 * field, in the lists through the references that adding returns.
 */
#include "qvavmod/items/detected_item.h"

#include <vector>

#include "qvavmod/items/detected_item_list.h"
#include "qvavmod/scanwizard/scan_page.h"
#include "tests/support/detected_items.h"
#include "tests/support/printing.h"

namespace {

using test::MakeItem;

std::vector<CString> NamesIn(const DetectedItemList& list) {
  std::vector<CString> names;
  for (const DetectedItem& item : list) names.push_back(item.objectName);
  return names;
}

}  // namespace

TEST_CASE("an item is resolved when its result is what was asked for") {
  struct Case {
    ItemKind kind;
    uint32_t action;
    uint32_t result;
    bool marked;  // A virus as quarantined, spyware as handled already.
    bool resolved;
  };
  using enum ItemKind;
  // For a virus to be quarantined the mark decides and not the result: marked, even an unchanged
  // file is resolved, and unmarked, a deleted one is not. Disinfection accepts a renamed file but
  // not a deleted one. An exclusion resolves riskware without an action, but no virus.
  constexpr Case kCases[] = {
      {Virus, ACTION_QUARANTINE, RESULT_DELETED, true, true},
      {Virus, ACTION_QUARANTINE, RESULT_NOT_CHANGED, true, true},
      {Virus, ACTION_QUARANTINE, RESULT_DELETED, false, false},
      {Virus, ACTION_DISINFECT, RESULT_DISINFECTED, false, true},
      {Virus, ACTION_DISINFECT, RESULT_RENAMED, false, true},
      {Virus, ACTION_DISINFECT, RESULT_DELETED, false, false},
      {Virus, ACTION_DELETE, RESULT_DELETED, false, true},
      {Virus, ACTION_DELETE, RESULT_NOT_CHANGED, false, false},
      {Virus, ACTION_RENAME, RESULT_RENAMED, false, true},
      {Virus, ACTION_NONE, RESULT_NOT_CHANGED, false, true},
      {Virus, ACTION_NONE, RESULT_EXCLUDED, false, false},
      {Virus, ACTION_EXCLUDE, RESULT_EXCLUDED, false, false},
      {Spyware, ACTION_DELETE, SpywareResult::kRemoved, false, true},
      {Spyware, ACTION_DELETE, SpywareResult::kFailed, false, false},
      {Spyware, ACTION_QUARANTINE, SpywareResult::kQuarantined, false, true},
      {Spyware, ACTION_QUARANTINE, 0, true, true},
      {Spyware, ACTION_QUARANTINE, SpywareResult::kRemoved, false, false},
      {Riskware, ACTION_NONE, RESULT_EXCLUDED, false, true},
      {Riskware, ACTION_NONE, SpywareResult::kFailed, false, false},
  };
  for (const Case& row : kCases) {
    CAPTURE(&row - kCases);
    DetectedItem item = MakeItem(row.kind);
    item.requestedAction = row.action;
    item.result = row.result;
    // The mark has two homes: a flag for a virus, a word of the raw block for the other kinds.
    if (row.marked && row.kind == Virus) item.actionFlags |= ActionFlag::kQuarantined;
    if (row.marked && row.kind != Virus) item.raw.Set(RawBlock::Word::Handled, 1);
    CHECK(IsItemResolved(item) == row.resolved);
  }
}

TEST_CASE("the page counts its items by kind, with or without those that are done") {
  CQAVStatisticsODSPage page(nullptr);
  using enum ItemKind;
  for (const ItemKind kind : {Virus, Virus, Suspected, Spyware, Riskware}) {
    page.GetItems().AddTail(MakeItem(kind));
    page.GetItems().AddTail(MakeItem(kind)).done = true;
  }
  // Hidden but not suspected: an ordinary virus.
  page.GetItems().AddTail(MakeItem(Suspected)).actionFlags = 0;

  // Five kinds twice and the last item make eleven, which the counts 7, 2 and 2 share out. Six of
  // them are still open: 4, 1 and 1.
  CHECK(page.CountItems(true) == 7);
  CHECK(page.CountItems(false) == 4);
  CHECK(page.CountSuspectedItems(true) == 2);
  CHECK(page.CountSuspectedItems(false) == 1);
  CHECK(page.CountRiskwareItems(true) == 2);
  CHECK(page.CountRiskwareItems(false) == 1);
}

TEST_CASE("a list finds items by id and by action task until they are removed") {
  DetectedItemList list;
  DetectedItem& first = list.AddTail(MakeItem(ItemKind::Virus, "first"));
  DetectedItem& second = list.AddHead(MakeItem(ItemKind::Virus, "second"));
  // Copied, because the reference is dead once the item is removed below.
  const ItemId firstId = first.id;
  CHECK(NamesIn(list) == std::vector<CString>{"second", "first"});
  CHECK(list.Find(firstId) == &first);
  // Neither item has a task yet, and a search for 0 must not return them.
  CHECK(list.FindByActionTask(0) == nullptr);

  list.SetActionTask(first, kUnknownTask);
  list.SetActionTask(second, kUnknownTask);
  // Two items may share a task. The lookup yields the first, though the second stands ahead of it
  // in the list; when the first moves to task 9, its old entry must go.
  CHECK(list.FindByActionTask(kUnknownTask) == &first);
  list.SetActionTask(first, 9);
  CHECK(list.FindByActionTask(kUnknownTask) == &second);

  DetectedItemList copies;
  CHECK(copies.AddTail(first).id == firstId);
  // A copy keeps its id and task, but the new list finds its own copy and not the source.
  CHECK(copies.FindByActionTask(9) == copies.GetHead());

  list.RemoveIf([&](const DetectedItem& item) { return item.id == firstId; });
  CHECK(list.Find(firstId) == nullptr);
  CHECK(list.FindByActionTask(9) == nullptr);
  CHECK(NamesIn(list) == std::vector<CString>{"second"});
}

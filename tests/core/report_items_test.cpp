#include "qvavmod/core/report_items.h"

#include <doctest/doctest.h>

#include "qvavmod/core/detection_index.h"
#include "standins/services/scan_records.h"
#include "tests/support/printing.h"

namespace {

DetectedItem ItemOf(const standin::Infection& infection) {
  return ItemOfInfection(DecodeScanInfection(Encode(infection).data).value(), true);
}

DetectedItem ItemOf(const standin::Spyware& spyware) {
  return ItemOfSpyware(DecodeSpywareItemReport(Encode(spyware).data).value());
}

using standin::Infection;
using standin::Spyware;

}  // namespace

TEST_CASE("an infection's preset action counts only when it is allowed") {
  const std::pair<uint32_t, uint32_t> cases[] = {
      {standin::action_flag::kMayQuarantine | standin::action_flag::kPresetQuarantine,
       ACTION_QUARANTINE},
      {standin::action_flag::kMayRename | standin::action_flag::kPresetRename, ACTION_RENAME},
      {standin::action_flag::kMayDisinfect | standin::action_flag::kPresetDisinfect,
       ACTION_DISINFECT},
      {standin::action_flag::kMayDelete | standin::action_flag::kPresetDelete, ACTION_DELETE},
      {0xF700, ACTION_NONE},
      {0x1B400, ACTION_NONE},
      {0x1F300, ACTION_NONE}};
  for (const auto& [flags, action] : cases) {
    CHECK(ItemOf(Infection{.actionFlags = flags}).requestedAction == action);
  }
}

TEST_CASE("a drive is known by its name or its object type") {
  const std::pair<Infection, bool> cases[] = {
      {{.path = "a:"}, true},      {{.path = "C:\\"}, true},    {{.path = "C:x"}, false},
      {{.path = "1:"}, false},     {{.path = ""}, false},       {{.objectType = 219}, false},
      {{.objectType = 220}, true}, {{.objectType = 226}, true}, {{.objectType = 227}, false}};
  for (const auto& each : cases) {
    const Infection& infection = each.first;
    CHECK_MESSAGE(IsDriveItem(ItemOf(infection)) == each.second, infection.path,
                  infection.objectType);
  }
}

TEST_CASE("a spyware report is done, failed or still to be dealt with") {
  const struct {
    Spyware report;
    bool done;
    bool statusReported;
    uint32_t result;
  } cases[] = {{{.result = 1}, true, false, 1},     {{.result = 6}, true, false, 6},
               {{.handled = true}, true, false, 0}, {{.result = 4}, false, true, 4},
               {{.result = 8}, false, false, 0},    {{.path = ""}, false, false, 0}};
  for (const auto& each : cases) {
    CAPTURE(each.report.result);
    const DetectedItem item = ItemOf(each.report);
    CHECK(IsSpywareType(item));
    CHECK(item.done == each.done);
    CHECK(item.statusReported == each.statusReported);
    CHECK(item.result == each.result);
  }
}

TEST_CASE("a failure status never reads as a success") {
  for (const uint32_t action : {ACTION_DELETE, ACTION_QUARANTINE, ACTION_DISINFECT}) {
    for (DetectedItem item :
         {ItemOf(Infection{.actionFlags = ActionFlag::kAllowedMask | ActionFlag::kQuarantined}),
          ItemOf(Spyware{})}) {
      item.requestedAction = action;
      ApplyActionStatus(item, standin::kCodeRestartNeeded);
      CHECK(item.restartRequired);
      CHECK(item.result == RESULT_NONE);
      ApplyActionStatus(item, ERROR_ACCESS_DENIED);
      CHECK(item.errorCode == ERROR_ACCESS_DENIED);
      CHECK_FALSE(IsItemResolved(item));
    }
  }
}

TEST_CASE("the result of a quarantine reads as one") {
  const Infection report{
      .id = standin::MSG_ITEM_ACTION_RESULT,
      .result = standin::RESULT_DELETED,
      .actionFlags = standin::action_flag::kQuarantined | standin::action_flag::kRestart};
  const DetectedItem item = ItemOfActionResult(DecodeItemActionResult(Encode(report).data).value());
  CHECK(IsQuarantined(item));
  CHECK(item.restartRequired);
}

TEST_CASE("a detection repeats one of the same object or category that is still listed") {
  DetectedItemList list;
  DetectionIndex index;
  index.Add(list.AddTail(ItemOf(Infection{.path = "virus"})));
  index.Add(list.AddTail(ItemOf(Spyware{.path = "", .category = "Bar"})));
  CHECK(index.IsRepeated(ItemOf(Infection{.path = "virus"}), list));
  CHECK(index.IsRepeated(ItemOf(Spyware{.path = "other", .category = "BAR"}), list));
  CHECK_FALSE(index.IsRepeated(ItemOf(Infection{.path = "Virus"}), list));
  CHECK_FALSE(index.IsRepeated(ItemOf(Spyware{.path = "", .category = ""}), list));

  // A report of what was done repeats an item that is done, unless its action went out: that
  // action was on its own file only.
  for (DetectedItem& listed : list) listed.done = true;
  DetectedItem dealtWith = ItemOf(Spyware{.path = "other", .category = "Bar"});
  dealtWith.done = true;
  CHECK(index.IsRepeated(dealtWith, list));
  CHECK_FALSE(index.IsRepeated(ItemOf(Spyware{.path = "other", .category = "Bar"}), list));
  for (DetectedItem& listed : list) listed.requestedAction = ACTION_DELETE;
  CHECK_FALSE(index.IsRepeated(dealtWith, list));
  CHECK_FALSE(index.IsRepeated(ItemOf(Infection{.path = "virus"}), list));
  DetectedItem virusDealtWith = ItemOf(Infection{.path = "virus"});
  virusDealtWith.done = true;
  CHECK(index.IsRepeated(virusDealtWith, list));

  list.RemoveAll();
  CHECK_FALSE(index.IsRepeated(ItemOf(Infection{.path = "virus"}), list));
}

TEST_CASE("an item whose action is out repeats its own object, and no other of its spyware") {
  DetectedItemList list;
  ItemId out = kNoItem;
  DetectionIndex index([&out](ItemId id) { return id == out; });
  const ItemId one = list.AddTail(ItemOf(Spyware{.path = "one", .category = "Bar"})).id;
  list.AddTail(ItemOf(Spyware{.path = "other", .category = "Foo"}));
  index.Rebuild(list);
  out = one;
  CHECK(index.IsRepeated(ItemOf(Spyware{.path = "one", .category = "Baz"}), list));
  CHECK_FALSE(index.IsRepeated(ItemOf(Spyware{.path = "two", .category = "bar"}), list));
  CHECK(index.IsRepeated(ItemOf(Spyware{.path = "two", .category = "foo"}), list));

  // Another file of its spyware that is listed is the one that the next file repeats.
  list.AddHead(ItemOf(Spyware{.path = "two", .category = "Bar"}));
  index.Rebuild(list);
  CHECK(index.IsRepeated(ItemOf(Spyware{.path = "three", .category = "BAR"}), list));
}

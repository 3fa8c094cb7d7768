/*
 * Checks which sentences and icon an alert gets for what the service reports about a detected
 * item. Each case builds an item, lets TakeOverAnswer merge a report into a copy of it, and has
 * the merged item put into words: by DescribeAnswer where the user asked for the action, by
 * DescribeDone where the service acted unasked. The two can judge the same result differently, so
 * a rule changed for one needs a look at the other's table.
 */
#include <doctest/doctest.h>

#include "qvavmod/dialogs/alert_results.h"
#include "tests/support/detected_items.h"
#include "tests/support/english_texts.h"
#include "tests/support/printing.h"

namespace {

// The icon carries the verdict apart from the words: AlertItemQuarantined is expected with either
// one, depending on the result that came with it.
constexpr UINT kGood = MB_ICONINFORMATION;
constexpr UINT kBad = MB_ICONEXCLAMATION;

// The item is taken by value, so the caller's stays as it was and can be answered again from the
// same start. The answer's kind is a parameter of its own because a spyware item can be answered
// by an infection report.
DetectedItem Answered(DetectedItem item, ItemKind answerKind, uint32_t result, uint32_t flags = 0) {
  DetectedItem answer = test::MakeItem(answerKind);
  answer.result = result;
  answer.actionFlags = flags;
  TakeOverAnswer(item, answer);
  return item;
}

}  // namespace

TEST_CASE("the result of a virus action is a success only when it did what was asked") {
  using enum Text;
  // The action and itemFlags belong to the item, the result and actionFlags to the answer.
  // RESULT_DELETED is good for ACTION_DELETE, and for ACTION_QUARANTINE with kQuarantined; without
  // that flag it gives ReasonActionFailed and DeletedInstead. With RESULT_NONE the reason depends
  // on the action too: the same two item flags give ReasonCannotDisinfect for disinfection, but
  // ReasonHiddenObject for deletion.
  const struct {
    uint32_t action, result, actionFlags, itemFlags;
    std::vector<Text> sentences;
    UINT icon;
  } rows[] = {
      {ACTION_DISINFECT, RESULT_DISINFECTED, 0, 0, {AlertItemDisinfected}, kGood},
      {ACTION_DELETE, RESULT_DELETED, 0, 0, {AlertItemDeleted}, kGood},
      {ACTION_QUARANTINE,
       RESULT_DELETED,
       ActionFlag::kQuarantined,
       0,
       {AlertItemQuarantined},
       kGood},
      {ACTION_QUARANTINE,
       RESULT_NOT_CHANGED,
       ActionFlag::kQuarantined,
       0,
       {AlertItemQuarantined},
       kBad},
      {ACTION_QUARANTINE, 77, ActionFlag::kQuarantined, 0, {ResultUnknown}, kBad},
      {ACTION_QUARANTINE, RESULT_DELETED, 0, 0, {ReasonActionFailed, DeletedInstead}, kBad},
      {ACTION_DISINFECT, RESULT_DELETED, 0, 0, {ReasonDisinfectionFailed, DeletedInstead}, kBad},
      {ACTION_DELETE, RESULT_RENAMED, 0, 0, {ReasonActionFailed, RenamedInstead}, kBad},
      {ACTION_DELETE, RESULT_NOT_CHANGED, 0, 0x30010, {ReasonNoActionPossible}, kBad},
      {ACTION_DISINFECT, RESULT_NONE, 0, 0x30020, {ReasonObjectKind}, kBad},
      {ACTION_DISINFECT,
       RESULT_NONE,
       0,
       ItemFlag::kNoDisinfection | ItemFlag::kHidden,
       {ReasonCannotDisinfect},
       kBad},
      {ACTION_DELETE,
       RESULT_NONE,
       0,
       ItemFlag::kNoDisinfection | ItemFlag::kHidden,
       {ReasonHiddenObject},
       kBad},
      {ACTION_DELETE,
       RESULT_NONE,
       ActionFlag::kSuspected,
       ItemFlag::kHidden,
       {ReasonActionFailed},
       kBad},
  };
  for (const auto& row : rows) {
    // Gives the row's index, from 0, when a check fails. It needs the loop to bind by reference,
    // as a copy would lie outside the array.
    CAPTURE(&row - rows);
    DetectedItem item = test::MakeItem(ItemKind::Virus);
    item.requestedAction = row.action;
    item.itemFlags = row.itemFlags;
    // An answer does not change whether its item is a suspected one.
    item.actionFlags = row.actionFlags & ActionFlag::kSuspected;
    // The item itself never had kQuarantined, so the rows with that flag also prove that the merge
    // carries it over from the answer.
    const AlertResult result =
        DescribeAnswer(Answered(item, ItemKind::Virus, row.result, row.actionFlags));
    CHECK(result.sentences == row.sentences);
    CHECK(result.icon == row.icon);
  }
}

TEST_CASE("the result of a spyware action follows its bits, and a failure stays one") {
  using enum Text;
  using namespace SpywareResult;
  // The first two values are on the item before the answer comes. With kFailed and error 5 there,
  // a later kRemoved still yields ReasonAccessDenied. Within one answer, kFailed likewise
  // outweighs kQuarantined.
  const struct {
    uint32_t resultBefore, errorCode;
    ItemKind answerKind;
    uint32_t result;
    std::vector<Text> sentences;
    UINT icon;
  } rows[] = {
      {0, 0, ItemKind::Spyware, kRemoved, {AlertItemDeleted}, kGood},
      {0, 0, ItemKind::Spyware, kQuarantined, {AlertItemQuarantined, AlertQuarantineNote}, kGood},
      {0, 0, ItemKind::Spyware, kFailed | kQuarantined, {ReasonRemovalFailed}, kBad},
      {0, 0, ItemKind::Spyware, 0, {AlertItemUnchanged}, kBad},
      {kFailed, 5, ItemKind::Spyware, kRemoved, {ReasonAccessDenied}, kBad},
      // As bits, these two results of an infection report would mean the opposite.
      {0, 0, ItemKind::Virus, RESULT_NOT_CHANGED, {ReasonRemovalFailed}, kBad},
      {0, 0, ItemKind::Virus, RESULT_DELETED, {AlertItemDeleted}, kGood},
  };
  for (const auto& row : rows) {
    CAPTURE(&row - rows);
    DetectedItem item = test::MakeItem(ItemKind::Spyware);
    item.result = row.resultBefore;
    item.errorCode = row.errorCode;
    const AlertResult result = DescribeAnswer(Answered(item, row.answerKind, row.result));
    CHECK(result.sentences == row.sentences);
    CHECK(result.icon == row.icon);
  }
}

TEST_CASE("a needed restart outlasts later answers and ends the result's text") {
  // The checks below compare literal text, so the language has to be fixed first.
  test::UseEnglishTexts();
  DetectedItem item = test::MakeItem(ItemKind::Spyware);
  item.restartRequired = true;
  const auto textAfter = [&](uint32_t result) {
    return JoinSentences(DescribeAnswer(Answered(item, ItemKind::Spyware, result)).sentences);
  };
  // Result 0 alone would read as AlertItemUnchanged; with a restart due, that sentence gives way
  // to the restart's.
  CHECK(textAfter(0) == "Restart the computer to complete the action.");
  CHECK(textAfter(SpywareResult::kRemoved) ==
        "The item has been deleted. Restart the computer to complete the action.");
  CHECK(textAfter(SpywareResult::kQuarantined).Contains("quarantined. It can"));
}

TEST_CASE("what the service did unasked is told by its result, whatever the preset action") {
  using enum Text;
  // ACTION_DISINFECT with RESULT_DELETED is a success here, though DescribeAnswer calls it a
  // failed disinfection. Only a result that left the item unchanged is bad.
  const struct {
    ItemKind kind;
    uint32_t preset;
    uint32_t result;
    uint32_t actionFlags;
    std::vector<Text> sentences;
    UINT icon;
  } rows[] = {
      {ItemKind::Virus, ACTION_NONE, RESULT_DELETED, 0, {AlertItemDeleted}, kGood},
      {ItemKind::Virus, ACTION_DISINFECT, RESULT_DELETED, 0, {AlertItemDeleted}, kGood},
      {ItemKind::Virus, ACTION_DELETE, RESULT_RENAMED, 0, {AlertItemRenamed}, kGood},
      {ItemKind::Virus,
       ACTION_NONE,
       RESULT_DELETED,
       ActionFlag::kQuarantined,
       {AlertItemQuarantined},
       kGood},
      {ItemKind::Virus, ACTION_DELETE, RESULT_NOT_CHANGED, 0, {AlertItemUnchanged}, kBad},
      {ItemKind::Spyware, ACTION_DELETE, SpywareResult::kRemoved, 0, {AlertItemDeleted}, kGood},
      {ItemKind::Spyware,
       ACTION_DELETE,
       SpywareResult::kQuarantined,
       0,
       {AlertItemQuarantined, AlertQuarantineNote},
       kGood},
  };
  for (const auto& row : rows) {
    CAPTURE(&row - rows);
    DetectedItem item = test::MakeItem(row.kind);
    item.requestedAction = row.preset;
    const AlertResult result = DescribeDone(Answered(item, row.kind, row.result, row.actionFlags));
    CHECK(result.sentences == row.sentences);
    CHECK(result.icon == row.icon);
  }
}

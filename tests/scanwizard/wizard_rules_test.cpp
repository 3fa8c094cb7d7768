/*
 * Holds the wizard's rules to tables of expected outcomes: which steps a walk visits, where a step
 * is marked, which action an item gets, what an answer makes of its row and where its links lead.
 * The cases build their own items and facts and share none. Those that compare labels or links
 * first call UseEnglishTexts, since such results carry words or a language code.
 */
#include <doctest/doctest.h>

#include <vector>

#include "qvavmod/scanwizard/item_choices.h"
#include "qvavmod/scanwizard/item_results.h"
#include "qvavmod/scanwizard/item_rows.h"
#include "qvavmod/scanwizard/step_panel.h"
#include "qvavmod/scanwizard/wizard_walk.h"
#include "tests/support/detected_items.h"
#include "tests/support/english_texts.h"
#include "tests/support/printing.h"

using enum ItemKind;

namespace {

// Follows StepAfter until it returns the step it was given, which is how a walk ends. STEP_SCAN
// itself is not recorded, so an empty list means that the wizard cannot leave the scan step.
std::vector<int> WalkForward(const WalkFacts& facts, bool automatic) {
  std::vector<int> steps;
  for (WizardStep step = STEP_SCAN; StepAfter(step, facts, automatic) != step;) {
    step = StepAfter(step, facts, automatic);
    steps.push_back(step);
  }
  return steps;
}

// STEP_SCAN is recorded here, so the list ends in 0. The walk starts at STEP_FINISH even if no way
// forward leads there.
std::vector<int> WalkBack(const WalkFacts& facts) {
  std::vector<int> steps;
  for (WizardStep step = STEP_FINISH; step != STEP_SCAN;) {
    step = StepBefore(step, facts);
    steps.push_back(step);
  }
  return steps;
}

DetectedItem MakeResult(ItemKind kind, uint32_t result, uint32_t actionFlags = 0) {
  DetectedItem item = test::MakeItem(kind);
  item.result = result;
  item.actionFlags |= actionFlags;
  return item;
}

}  // namespace

// Each kind has an odd list step and the even result step after it; 9 is the finish. The automatic
// way visits result steps alone, so 7, 8, 9 becomes 8, 9. Without reportOnly the virus steps are
// missing from the way forward but not from the way back.
TEST_CASE("wizard rules: the walk has the steps of what was found") {
  const struct {
    WalkFacts facts;
    std::vector<int> itemByItem, automatic, back;
  } cases[] = {
      {{true, true, true, true, true},
       {1, 2, 3, 4, 5, 6, 7, 8, 9},
       {2, 4, 6, 8, 9},
       {8, 7, 6, 5, 4, 3, 2, 1, 0}},
      {{.reportOnly = true, .suspected = true}, {7, 8, 9}, {8, 9}, {8, 7, 0}},
      {{.reportOnly = true, .viruses = true, .riskware = true},
       {1, 2, 5, 6, 9},
       {2, 6, 9},
       {6, 5, 2, 1, 0}},
      // The scan has dealt with the viruses itself.
      {{.viruses = true, .spyware = true, .suspected = true},
       {3, 4, 7, 8, 9},
       {4, 8, 9},
       {8, 7, 4, 3, 2, 1, 0}},
      {{.viruses = true, .suspected = true}, {}, {}, {8, 7, 2, 1, 0}},
      {{}, {}, {}, {2, 1, 0}},
  };
  for (const auto& each : cases) {
    CHECK(WalkForward(each.facts, false) == each.itemByItem);
    CHECK(WalkForward(each.facts, true) == each.automatic);
    CHECK(WalkBack(each.facts) == each.back);
  }
}

// Each digit is both the expected place in the panel and the first character of the step's name. A
// kind without a label takes the next kind's, or the last one before the finish: in "2344" with
// suspected items riskware shares their 4, while in "2333" with spyware it falls back to 3.
TEST_CASE("wizard rules: a step is marked at its own label, and never at the finish step's") {
  using enum Text;
  test::UseEnglishTexts();
  const struct {
    std::vector<Text> panel;
    std::string_view numbers;  // Of viruses, spyware, riskware and suspected items.
  } cases[] = {
      {{StepViruses, StepSpyware, StepRiskware, StepSuspected, StepFinish}, "2345"},
      {{StepViruses, StepSpyware, StepRiskware, StepFinish}, "2344"},
      {{StepViruses, StepSpyware, StepSuspected, StepFinish}, "2344"},
      {{StepViruses, StepSpyware, StepFinish}, "2333"},
      {{StepViruses, StepSuspected, StepFinish}, "2333"},
      {{StepSpyware, StepRiskware, StepFinish}, "2233"},
      {{StepSpyware, StepFinish}, "2222"},
      {{StepViruses, StepFinish}, "2222"},
      {{StepFinish}, "2222"},
  };
  for (const auto& each : cases) {
    CAPTURE(&each - cases);
    for (const ItemKind kind : {Virus, Spyware, Riskware, Suspected}) {
      const char number = each.numbers[static_cast<size_t>(kind)];
      const int label = StepLabelOf(kind, each.panel);
      CHECK(label == kStepPlaces[static_cast<size_t>(number - '1')].label);
      CHECK(GetStepName(StepNameOf(kind), label).Find(number) == 0);
    }
  }
}

TEST_CASE("wizard rules: proposals and refusals") {
  DetectedItem virus = test::MakeItem(Virus);
  virus.allowedActions = ActionFlag::kAllowDisinfect | ActionFlag::kAllowDelete;
  CHECK(ProposeAction(virus) == ACTION_DISINFECT);
  CHECK(CheckChoice(virus, ACTION_DELETE) == Refusal::None);
  for (const uint32_t action : {ACTION_RENAME, ACTION_QUARANTINE, ACTION_EXCLUDE}) {
    CHECK(CheckChoice(virus, action) == Refusal::NotAllowed);
  }
  virus.itemFlags = ItemFlag::kNoDisinfection;
  CHECK(ProposeAction(virus) == ACTION_RENAME);
  CHECK(CheckChoice(virus, ACTION_DISINFECT) == Refusal::NotAllowed);
  virus.itemFlags |= ItemFlag::kNoAction;
  CHECK(ProposeAction(virus) == ACTION_NONE);
  CHECK(CheckChoice(virus, ACTION_RENAME) == Refusal::Impossible);
  // An action already requested comes before the flags: kNoAction is still set, yet the proposal
  // is no longer ACTION_NONE.
  virus.requestedAction = ACTION_DELETE;
  CHECK(ProposeAction(virus) == ACTION_DELETE);

  DetectedItem spyware = test::MakeItem(Spyware);
  spyware.raw.Set(RawBlock::Word::SpywareFlags, SpywareFlag::kNoAction);
  CHECK(ProposeAction(spyware) == ACTION_NONE);
  CHECK(CheckChoice(spyware, ACTION_EXCLUDE) == Refusal::Impossible);
  CHECK(CheckChoice(spyware, ACTION_NONE) == Refusal::None);
}

TEST_CASE("wizard rules: what an answer makes of a row") {
  using enum RowImage;
  using enum Verdict;
  constexpr uint32_t kQuarantined = ActionFlag::kQuarantined;
  constexpr ResultCell kFailed{Text::ActionFailed, Failure, Failed};
  constexpr ResultCell kInQuarantine{Text::ResultQuarantined, Success, Handled};
  constexpr ResultCell kUnknown{Text::ResultUnknown, Success, Failed};
  // The answer's type decides what its number means: 1 is a failure from a Virus answer, a
  // deletion from a Spyware one. In a Virus answer kQuarantined counts only if quarantine was
  // asked for. Image and verdict are separate, so an unknown number shows Success but counts as
  // Failed.
  const struct {
    ItemKind kind;
    uint32_t action;
    DetectedItem answer;
    ResultCell cell;
  } cases[] = {
      {Virus, ACTION_DISINFECT, MakeResult(Virus, 2), {Text::ResultDisinfected, Success, Handled}},
      {Virus, ACTION_DISINFECT, MakeResult(Virus, 3), {Text::ResultRenamed, Neutral, Handled}},
      {Virus, ACTION_DISINFECT, MakeResult(Virus, 4), {Text::ResultDeleted, Neutral, Failed}},
      {Virus, ACTION_QUARANTINE, MakeResult(Virus, 4), {Text::ResultDeleted, Neutral, Failed}},
      {Virus, ACTION_QUARANTINE, MakeResult(Virus, 4, kQuarantined), kInQuarantine},
      {Virus, ACTION_QUARANTINE, MakeResult(Virus, 1, kQuarantined), kInQuarantine},
      {Virus, ACTION_QUARANTINE, MakeResult(Virus, 1), kFailed},
      {Virus, ACTION_DELETE, MakeResult(Virus, 1, kQuarantined), kFailed},
      {Virus, ACTION_DELETE, MakeResult(Virus, 77), kUnknown},
      {Suspected, ACTION_RENAME, MakeResult(Virus, 3), {Text::ResultRenamed, Success, Handled}},
      {Spyware, ACTION_DELETE, MakeResult(Spyware, 1), {Text::ResultDeleted, Success, Handled}},
      {Spyware, ACTION_QUARANTINE, MakeResult(Spyware, 3), kInQuarantine},
      {Spyware, ACTION_QUARANTINE, MakeResult(Spyware, 6), kFailed},
      {Spyware, ACTION_QUARANTINE, MakeResult(Spyware, 0), kFailed},
      {Spyware, ACTION_NONE, MakeResult(Spyware, 2), kInQuarantine},
      {Spyware, ACTION_QUARANTINE, MakeResult(Spyware, 0x10), kUnknown},
      // An answer of the other type, whose numbers mean other things.
      {Spyware, ACTION_DELETE, MakeResult(Virus, RESULT_NOT_CHANGED), kFailed},
      {Spyware, ACTION_QUARANTINE, MakeResult(Virus, 4, kQuarantined), kInQuarantine},
      {Virus, ACTION_DELETE, MakeResult(Spyware, SpywareResult::kFailed), kFailed},
  };
  for (const auto& each : cases) {
    CAPTURE(&each - cases);
    DetectedItem item = test::MakeItem(each.kind);
    item.requestedAction = each.action;
    TakeOverAnswer(item, each.answer);
    CHECK(DescribeResult(item) == each.cell);
    // A list step shows only that something was done, whatever was asked for.
    CHECK(DescribeEarlierResult(item).image == (each.cell == kFailed ? Failure : Success));
    CHECK(KindOf(item) == each.kind);
    CHECK_FALSE(NeedsRequest(item));
  }

  // The first result stands: a later kRemoved does not turn the failure into a success.
  DetectedItem failed = MakeResult(Spyware, SpywareResult::kFailed);
  TakeOverAnswer(failed, MakeResult(Spyware, SpywareResult::kRemoved));
  CHECK(DescribeResult(failed) == kFailed);
}

TEST_CASE("wizard rules: what the scan has handled is not sent again, nor counted as left") {
  DetectedItemList items;
  // The reference is used after further calls of AddTail, so the list must not move its elements.
  DetectedItem& renamed = items.AddTail(MakeResult(Virus, RESULT_RENAMED));
  renamed.requestedAction = ACTION_RENAME;
  items.AddTail(MakeResult(Spyware, SpywareResult::kQuarantined)).done = true;
  CHECK_FALSE(NeedsRequest(renamed));
  CHECK(CountUnresolved(items) == 0);
  items.AddTail(test::MakeItem(Riskware));
  CHECK(CountUnresolved(items) == 1);
}

TEST_CASE("wizard rules: no name changes which page a link opens") {
  test::UseEnglishTexts();
  DetectedItem item = test::MakeItem(Suspected, R"(C:\Files\a&lang=x #.zip]in.exe)");
  // Becomes hidden-file in the link. The & of the path has to be escaped as %26, or its lang=x
  // would be read as a parameter. The ] is shown as a backslash but stays %5D in the link.
  item.threatName = "Hidden FILE";
  const NameCell file = RowDescriber(STEP_SUSPECTED_LIST).Describe(item).front();
  CHECK(file.text == R"(a&lang=x #.zip\in.exe)");
  CHECK(file.link ==
        "https://www.quorvane.example/threats/hidden-file"
        "?name=a%26lang%3Dx%20%23.zip%5Din.exe&lang=ENG");

  // This name has no page: the suspected list gives no link, and the virus list leads to a search,
  // with the * dropped.
  item.threatName = "W32/%s?*";
  CHECK(RowDescriber(STEP_SUSPECTED_LIST).Describe(item).front().link.IsEmpty());
  CHECK(RowDescriber(STEP_VIRUS_LIST).Describe(item).back().link ==
        "https://www.quorvane.example/threats/search?name=W32%2F%25s%3F");
}

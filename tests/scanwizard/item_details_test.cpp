/*
 * Checks how GetItemDetails turns a detected item, the texts of its row and the current step into
 * the strings that are shown. One case covers the naming of the item, one the result with its
 * reasons, and one a refused exclusion. The items are built by hand, with just the flags and codes
 * that matter to the case.
 */
#include "qvavmod/scanwizard/item_details.h"

#include <doctest/doctest.h>

#include "qvavmod/resources/texts.h"
#include "tests/support/detected_items.h"
#include "tests/support/english_texts.h"
#include "tests/support/printing.h"

TEST_CASE("the details name the item as its kind asks") {
  test::UseEnglishTexts();
  // The file lies in an archive. Taking the last part off the path leaves the archive as the
  // place, C:\mail\a.zip.
  DetectedItem virus = test::MakeItem(ItemKind::Virus, R"(C:\mail\a.zip\b.exe)");
  virus.threatName = "Trojan.B";
  ItemDetails details = GetItemDetails(virus, {"b.exe", "Trojan.B"}, STEP_VIRUS_LIST);
  CHECK(details.objectName == "b.exe");
  CHECK(details.objectPath == R"(C:\mail\a.zip)");
  CHECK(details.infectionName == "Trojan.B");
  CHECK(details.typeText == LoadText(Text::TypeTrojan));
  CHECK(details.scoreText.IsEmpty());

  // With this flag the archive's own name is taken off as well, so the place becomes the folder
  // that holds it.
  virus.itemFlags = ItemFlag::kNoAction;
  details = GetItemDetails(virus, {"b.exe", "Trojan.B"}, STEP_VIRUS_LIST);
  CHECK(details.objectPath == R"(C:\mail)");
  CHECK(details.noAction);

  DetectedItem hidden = test::MakeItem(ItemKind::Suspected);
  hidden.detailText = "Stealth_drive";
  hidden.requestedAction = ACTION_DISINFECT;
  details = GetItemDetails(hidden, {"item", "hidden drive"}, STEP_SUSPECTED_LIST);
  CHECK(details.suspected);
  // The type comes from the item's detail text, not from the row, which says "hidden drive".
  CHECK(details.typeText == "Stealth_drive");
  CHECK(details.actionText == LoadText(Text::ActionDisinfectSuspected));
  // An action is requested, but the step is still a list, so the details don't count as done.
  CHECK_FALSE(details.done);

  DetectedItem spyware = test::MakeItem(ItemKind::Spyware, R"(C:\bar\bar.dll)");
  spyware.raw.Set(RawBlock::Word::Score, 7);
  spyware.raw.Set(RawBlock::Word::SpywareFlags, SpywareFlag::kNameIsLocation);
  details = GetItemDetails(spyware, {"Bar", "Adware"}, STEP_SPYWARE_LIST);
  // With kNameIsLocation set the path stays whole, file name included.
  CHECK(details.objectPath == R"(C:\bar\bar.dll)");
  CHECK(details.infectionName == "Bar");
  CHECK(details.typeText == "Adware");
  // The key is the shown type in lower case.
  CHECK(details.typeKey == "adware");
  CHECK(details.scoreText == "7/10");

  DetectedItem riskware = test::MakeItem(ItemKind::Riskware, R"(HKLM\Software\Tool)");
  // The raw words are unsigned, so the constant is cast before it is stored.
  riskware.raw.Set(RawBlock::Word::Score, static_cast<uint32_t>(kNoScore));
  details = GetItemDetails(riskware, {"Tool", "Quarantine"}, STEP_RISKWARE_RESULT);
  CHECK(details.objectPath.IsEmpty());
  // On this result step the row's second text is "Quarantine", which is no type, so the type has
  // to come from the item's kind.
  CHECK(details.typeText == LoadText(Text::TypeRiskware));
  // A missing score is one space here, whereas the virus above has an empty text. Code that tests
  // for a score must tell the two apart.
  CHECK(details.scoreText == " ");
}

TEST_CASE("the details tell the result, and give a reason for failures alone") {
  using enum ItemKind;
  using enum Text;
  test::UseEnglishTexts();
  struct Case {
    ItemKind kind;
    uint32_t action;
    uint32_t result;
    const char* resultText;
    // Sentences in the order in which they must appear. Left empty, it expects no reason at all.
    std::vector<Text> reason{};
    uint32_t itemFlags = 0;
    uint32_t actionFlags = 0;
    uint32_t error = 0;
    bool restart = false;
  };
  constexpr uint32_t kKind3 = 3 << 16;
  constexpr uint32_t kStubborn = ItemFlag::kNoDisinfection | ItemFlag::kHidden;
  constexpr uint32_t kFailed = SpywareResult::kFailed;
  // The failed virus rows fix which reason wins when several apply: kNoAction comes before the
  // object kind, and the kind before kStubborn. Of the two flags in kStubborn, a disinfection
  // reports that it can't disinfect, while a deletion reports the hidden object. When another
  // action was done instead, the failure comes first, then what was done, then the restart. A
  // quarantined item is known by its action flag, although its result says that nothing changed.
  const Case cases[] = {
      {Virus, ACTION_DELETE, RESULT_DELETED, "Deleted"},
      {Virus, ACTION_NONE, RESULT_DISINFECTED, "Disinfected"},
      {Virus,
       ACTION_QUARANTINE,
       RESULT_NOT_CHANGED,
       "Quarantined",
       {},
       0,
       ActionFlag::kQuarantined},
      {Suspected, ACTION_NONE, RESULT_EXCLUDED, "Excluded"},
      {Virus, ACTION_DELETE, 1, "None", {ReasonNoActionPossible}, ItemFlag::kNoAction | kKind3},
      {Virus, ACTION_DISINFECT, 1, "None", {ReasonObjectKind}, kKind3 | kStubborn},
      {Virus, ACTION_DISINFECT, 1, "None", {ReasonCannotDisinfect}, kStubborn},
      {Virus, ACTION_DELETE, 1, "None", {ReasonHiddenObject}, kStubborn},
      {Suspected, ACTION_RENAME, 1, "None", {ReasonActionFailed}},
      {Virus, ACTION_DISINFECT, RESULT_DELETED, "Deleted", {ReasonActionFailed, DeletedInstead}},
      {Virus,
       ACTION_DELETE,
       RESULT_RENAMED,
       "Renamed",
       {ReasonActionFailed, RenamedInstead, RestartNeeded},
       0,
       0,
       0,
       true},
      {Spyware, ACTION_DELETE, SpywareResult::kRemoved, "Deleted"},
      {Spyware, ACTION_DELETE, kFailed, "Failed ", {ReasonAccessDenied}, 0, 0, ERROR_ACCESS_DENIED},
      {Spyware,
       ACTION_DELETE,
       kFailed,
       "Failed ",
       {RestartNeeded},
       0,
       0,
       ActionError::kRestartNeeded,
       true},
  };
  for (const Case& each : cases) {
    CAPTURE(&each - cases);
    DetectedItem item = test::MakeItem(each.kind);
    item.requestedAction = each.action;
    item.result = each.result;
    // The flags are added, so those that MakeItem sets for the kind are kept.
    item.itemFlags |= each.itemFlags;
    item.actionFlags |= each.actionFlags;
    item.errorCode = each.error;
    item.restartRequired = each.restart;
    CString reason;
    // Each sentence is given a leading space, and Mid(1) below takes off the first one. Two
    // sentences are thus joined by one space.
    for (const Text sentence : each.reason) reason += CString(" ") + LoadText(sentence);

    const ItemDetails details = GetItemDetails(item, {}, STEP_VIRUS_RESULT);
    CHECK(details.resultText == each.resultText);
    CHECK(details.reasonText == reason.Mid(1));
  }
}

TEST_CASE("the details explain an exclusion that was refused") {
  test::UseEnglishTexts();
  DetectedItem item = test::MakeItem(ItemKind::Spyware);
  // No requested action is set here. The refusal by itself must give both the action text and the
  // reason.
  item.setback = Setback::ExclusionRefused;
  const ItemDetails details = GetItemDetails(item, {"Bar", "Adware", true}, STEP_SPYWARE_RESULT);
  CHECK(details.done);
  CHECK(details.actionText == LoadText(Text::ActionExclude));
  CHECK(details.reasonText == LoadText(Text::AlertExclusionFailed));
}

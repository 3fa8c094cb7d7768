/*
 * Pictures the item details dialog for a virus, spyware and a suspected file, before and after an
 * action. Each scene pairs sample details with an outcome and a reason text, from short ones to
 * the longest combination. ShowScene builds a new dialog for each picture, so nothing carries over
 * between scenes.
 */
#include <doctest/doctest.h>

#include "qvavmod/resources/texts.h"
#include "qvavmod/scanwizard/infection_properties_dialog.h"
#include "tests/support/english_texts.h"
#include "tests/support/product.h"
#include "tests/support/sample_details.h"
#include "tests/support/screen.h"

namespace {

void ShowScene(const char* name, const ItemDetails& details) {
  CQAVInfectionPropertiesDialog dialog({}, details);
  REQUIRE(dialog.Create());
  dialog.Show();
  // An inactive window has a different title bar, so the dialog is brought forward before the
  // picture.
  dialog.ForceToForeground();
  test::Snapshot(name, dialog.GetSafeHwnd());
}

// Works on a copy, which leaves the caller's details usable for the other scenes. The "&" in the
// texts must appear as a character, not as a shortcut mark.
ItemDetails WithLongNames(ItemDetails details) {
  details.infectionName += ".With.A.Name.That.Goes.On & On.Far.Past.The.Edge.Of.The.Dialog";
  details.objectName =
      "Quarterly report for the R&D department, final, second revision (2).doc.exe";
  details.objectPath = R"(C:\Documents and Settings\Alexandra\Local Settings\Temporary Files\R&D)";
  // Details with a score show the full path of the file, the others just its folder, so the name
  // is joined on here to match.
  if (!details.scoreText.IsEmpty()) details.objectPath += CString("\\") + details.objectName;
  return details;
}

}  // namespace

TEST_CASE("item details") {
  const test::Product product;
  // Must come before the LoadText calls below, whose results are kept as strings.
  test::UseEnglishTexts();
  const ItemDetails virus = test::VirusDetails();
  const ItemDetails spyware = test::SpywareDetails();
  const ItemDetails suspected = test::SuspectedDetails();
  const CString withLink = LoadText(Text::ReasonActionFailed);
  // Three sentences in one reason, to test how much text the dialog can hold.
  const CString longest = LoadText(Text::ReasonNoActionPossible) + " " +
                          LoadText(Text::RenamedInstead) + " " + LoadText(Text::RestartNeeded);

  ShowScene("details-virus", virus);
  ShowScene("details-virus-failed", test::AfterAction(virus, "Disinfect", "None", withLink));
  ShowScene("details-virus-long",
            test::AfterAction(WithLongNames(virus), "Delete", "Renamed", longest));
  ShowScene("details-spyware", spyware);
  ShowScene("details-spyware-failed",
            test::AfterAction(spyware, "Quarantine", "Failed", LoadText(Text::ReasonAccessDenied)));
  ShowScene("details-spyware-long",
            test::AfterAction(WithLongNames(spyware), "Delete", "None",
                              withLink + " " + LoadText(Text::RestartNeeded)));
  ShowScene("details-suspected", suspected);
  ShowScene("details-suspected-renamed", test::AfterAction(suspected, "Rename", "Renamed"));
}

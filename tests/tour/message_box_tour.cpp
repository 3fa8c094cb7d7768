/*
 * Pictures the message box with its icons, button sets and a link, then the variant with a
 * progress bar. The boxes are created without a modal loop, so the test keeps control and can take
 * the picture itself.
 */
#include <doctest/doctest.h>

#include "qvavmod/gui/message_box.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/resources/texts.h"
#include "tests/support/english_texts.h"
#include "tests/support/input.h"
#include "tests/support/screen.h"

namespace {

constexpr const char* kTitle = "Quorvane Anti-Virus";

void ShowScene(const char* name, const CString& text, UINT flags) {
  CMessageBoxDialog box(text, kTitle, flags);
  REQUIRE(box.Create());
  test::Snapshot(name, box.GetSafeHwnd());
}

}  // namespace

TEST_CASE("message box") {
  test::UseEnglishTexts();
  ShowScene("message-box-information", LoadText(Text::DatabasesCurrent), MB_ICONINFORMATION);
  ShowScene("message-box-error", LoadText(Text::ServiceUnreachable), MB_ICONHAND);
  ShowScene("message-box-yes-no", LoadText(Text::AlertConfirmNoAction),
            MB_YESNO | MB_ICONEXCLAMATION);
  ShowScene("message-box-question", LoadText(Text::AboutHiddenProcess),
            MB_OKCANCEL | MB_ICONQUESTION);
  ShowScene("message-box-link", LoadText(Text::ReasonDisinfectionFailed), MB_ICONEXCLAMATION);
  {
    // Built here and not through ShowScene, because the focus has to be moved between creating the
    // box and taking the picture.
    CMessageBoxDialog box(LoadText(Text::ReasonDisinfectionFailed), kTitle, MB_ICONEXCLAMATION);
    REQUIRE(box.Create());
    // The focus stays with a window that is not active, and is not shown there.
    REQUIRE(test::Activate(box.GetSafeHwnd()));
    const HWND link = box.GetDlgItem(IDC_MESSAGE_TEXT).GetSafeHwnd();
    SetFocus(link);
    // Confirms that the link accepted the focus; otherwise the picture would lack the focus mark
    // it is meant to show.
    REQUIRE(GetFocus() == link);
    test::Snapshot("message-box-link-focus", box.GetSafeHwnd());
  }

  CProgressMessageBox box(LoadText(Text::AlertPleaseWait), kTitle, MB_ICONEXCLAMATION, {},
                          {62, 70, 290, 84});
  REQUIRE(box.Create());
  // Moves the bar on from its start, so that progress is visible.
  for (int step = 0; step < 10; ++step) box.StepIt();
  test::Snapshot("message-box-progress", box.GetSafeHwnd());

  // Has the same rectangle as the box before but a longer text, which shows how the layout copes.
  CProgressMessageBox longer(LoadText(Text::AboutHiddenProcess), kTitle, MB_ICONEXCLAMATION, {},
                             {62, 70, 290, 84});
  REQUIRE(longer.Create());
  test::Snapshot("message-box-progress-long", longer.GetSafeHwnd());
}

#include "qvavmod/gui/message_box.h"

#include <doctest/doctest.h>

#include <functional>
#include <optional>

#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/system/web_addresses.h"
#include "tests/support/controls.h"
#include "tests/support/english_texts.h"
#include "tests/support/input.h"
#include "tests/support/leaks.h"
#include "tests/support/sample_texts.h"
#include "tests/support/screen.h"
#include "tests/support/shell_spy.h"
#include "tests/support/wait.h"

namespace {

constexpr int kFirst = IDC_MESSAGE_FIRST_BUTTON;
constexpr int kSecond = IDC_MESSAGE_SECOND_BUTTON;
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr CRect kBarRect(62, 70, 290, 84);

// Runs a box in which the keys are pressed one after the other.
template <typename Box = CMessageBoxDialog, typename... Arguments>
int AnswerTo(std::initializer_list<WPARAM> keys, const Arguments&... arguments) {
  struct Typist : Box {
    using Box::Box;
    bool OnInitDialog() override {
      Box::OnInitDialog();
      for (const WPARAM key : keys) Window(GetFocus()).Post(WM_KEYDOWN, key);
      return false;
    }
    std::initializer_list<WPARAM> keys;
  } box(arguments...);
  box.keys = keys;
  return box.DoModal();
}

test::Picture LookOf(const Window& box, int controlId) {
  return test::PictureOf(box.GetDlgItem(controlId).GetSafeHwnd());
}

}  // namespace

TEST_CASE("a message box has the buttons of its type, and gives their answers") {
  test::UseEnglishTexts();
  const struct {
    UINT flags;
    const char* first;
    const char* second;
    int enterAnswer;
    int tabEnterAnswer;
  } cases[] = {
      {MB_OK | MB_ICONHAND, "", "OK", IDOK, IDOK},
      {MB_YESNOCANCEL, "", "OK", IDOK, IDOK},
      {MB_OKCANCEL, "OK", "Cancel", IDOK, IDCANCEL},
      {MB_YESNO | MB_ICONEXCLAMATION, "&Yes", "&No", IDYES, IDNO},
      {MB_YESNO | MB_DEFBUTTON2, "&Yes", "&No", IDNO, IDYES},
  };
  for (const auto& expected : cases) {
    CAPTURE(expected.flags);
    CHECK(AnswerTo({VK_RETURN}, "Text", "Title", expected.flags) == expected.enterAnswer);
    CHECK(AnswerTo({VK_TAB, VK_RETURN}, "Text", "Title", expected.flags) ==
          expected.tabEnterAnswer);
    CHECK(AnswerTo({VK_ESCAPE}, "Text", "Title", expected.flags) == IDCANCEL);

    CMessageBoxDialog box("Text", "Title", expected.flags);
    REQUIRE(box.Create());
    CHECK(box.GetText() == "Title");
    CHECK(box.GetDlgItem(kFirst).IsVisible() == (*expected.first != '\0'));
    CHECK(box.GetDlgItem(kFirst).GetText() == expected.first);
    CHECK(box.GetDlgItem(kSecond).GetText() == expected.second);
  }
}

TEST_CASE("a message box shows the icon of its flags") {
  const std::pair<UINT, int> cases[] = {{MB_ICONINFORMATION, IDB_INFORMATION},
                                        {MB_ICONEXCLAMATION, IDB_WARNING},
                                        {MB_ICONHAND, IDB_ERROR},
                                        {MB_ICONQUESTION | MB_YESNOCANCEL, IDB_QUESTION}};
  for (const auto& expected : cases) {
    CAPTURE(expected.first);
    const auto [flags, bitmapId] = expected;
    CMessageBoxDialog box("", "", flags);
    REQUIRE(box.Create());
    CDibBitmap icon;
    REQUIRE(icon.LoadFromResource(bitmapId));
    const test::Picture shown = LookOf(box, IDC_MESSAGE_PICTURE);
    const POINT onIcon{9, 22};
    CHECK(shown.At(onIcon) == GetPixel(BitmapDC(icon.GetHandle()), onIcon.x, onIcon.y));
    CHECK(shown.Count(kMagentaKey) == 0);
  }
  CMessageBoxDialog box("", "", MB_ICONINFORMATION | MB_ICONHAND);
  REQUIRE(box.Create());
  CHECK_FALSE(box.GetDlgItem(IDC_MESSAGE_PICTURE).IsVisible());
}

TEST_CASE("the link of a message box opens the sample page of the language") {
  const std::pair<const char*, const char*> cases[] = {{"deu", "/ger/"}, {"ENG", "/enu/"}};
  for (const auto& [language, folder] : cases) {
    const test::ScopedLanguage scope(language);
    const test::ShellSpy shell;
    CMessageBoxDialog box("%LINK% for analysis.", "", MB_OK);
    REQUIRE(box.Create());
    CHECK(LookOf(box, IDC_MESSAGE_TEXT).Count(kBlue) > 0);
    test::ClickMouse(box.GetDlgItem(IDC_MESSAGE_TEXT).GetSafeHwnd(), {10, 5});
    REQUIRE(test::WaitUntil([&] { return !shell.Requests().empty(); }));
    CHECK(shell.Requests()[0].target ==
          Format("https://support.quorvane.example%shome/virusproblem/sample/", folder));
  }
}

TEST_CASE("a message box shows the end of a long text, with its buttons on the screen") {
  test::UseEnglishTexts();
  const CString sentence = "The item could not be disinfected. ";
  for (const CString text : {test::Repeated(sentence, 12), test::Repeated(sentence, 12) + "%LINK% ",
                             test::Repeated("Folder", 60), test::Repeated(sentence, 150)}) {
    CAPTURE(text.GetLength());
    CMessageBoxDialog box(text + "1", "", MB_YESNO);
    REQUIRE(box.Create());
    const test::Picture endingInOne = LookOf(box, IDC_MESSAGE_TEXT);
    box.SetText(text + "7");
    CHECK(LookOf(box, IDC_MESSAGE_TEXT) != endingInOne);

    const CRect frame = box.GetDlgItem(IDC_MESSAGE_FRAME).GetWindowRect();
    const CRect button = box.GetDlgItem(kSecond).GetWindowRect();
    CHECK(box.GetDlgItem(IDC_MESSAGE_TEXT).GetWindowRect().bottom < frame.bottom);
    CHECK(frame.bottom < button.top);
    CHECK(button.Intersection(box.GetWindowRect()) == button);
    CHECK(button.bottom < GetSystemMetrics(SM_CYSCREEN));
  }
}

TEST_CASE("a new text in a shown box looks as if the box had opened with it") {
  test::UseEnglishTexts();
  const CString texts[] = {"A plain text.", "Short.", "Please %LINK%.",
                           test::Repeated("Long text. ", 40)};
  CMessageBoxDialog changing("The first text, which is replaced.", "", MB_ICONHAND);
  REQUIRE(changing.Create());
  for (const CString& text : std::span(texts).first(3)) {
    CAPTURE(text);
    const test::Picture opened = [&] {
      CMessageBoxDialog box(text, "", MB_ICONHAND);
      REQUIRE(box.Create());
      return LookOf(box, IDC_MESSAGE_FRAME);
    }();
    REQUIRE(LookOf(changing, IDC_MESSAGE_FRAME) != opened);
    changing.SetText(text);
    CHECK(LookOf(changing, IDC_MESSAGE_FRAME) == opened);
  }
  const int height = changing.GetWindowRect().Height();
  changing.SetText(texts[3]);
  CHECK(changing.GetWindowRect().Height() > height);
}

TEST_CASE("a progress box steps its bar below the text, and Enter does not end it") {
  std::optional<int> shortTextGap;
  for (const CString text : {std::string("Please wait."), test::Repeated("Please wait. ", 40)}) {
    CProgressMessageBox box(text, "", MB_ICONEXCLAMATION, {}, kBarRect);
    REQUIRE(box.Create());
    const Window bar = box.GetDlgItem(IDC_MESSAGE_PROGRESS);
    box.StepIt();
    CHECK(bar.Send(PBM_GETPOS) == 4);
    CHECK(bar.Send(PBM_GETRANGE, FALSE) == 30);
    CHECK((bar.GetRect() == kBarRect) == (text == "Please wait."));
    CHECK(box.GetDlgItem(IDC_MESSAGE_TEXT).GetRect().bottom < bar.GetRect().top);
    // A longer text moves the bar and the buttons alike, and leaves no band between them.
    const int gap = box.GetDlgItem(kSecond).GetRect().top - bar.GetRect().bottom;
    CHECK(gap == shortTextGap.value_or(gap));
    shortTextGap = gap;
    CHECK_FALSE(box.GetDlgItem(kSecond).IsEnabled());
    CHECK(LookOf(box, IDC_MESSAGE_TEXT).Count(GetSysColor(COLOR_WINDOWTEXT)) > 0);

    // A step that comes before the frame's paint must not be painted over.
    box.GetDlgItem(IDC_MESSAGE_FRAME).InvalidateWithBackground();
    bar.Update();
    const test::Picture look = test::PictureOf(box.GetSafeHwnd());
    const POINT corner = bar.GetRect().TopLeft();
    CHECK(look.At({corner.x + 5, corner.y + 7}) != look.At({corner.x - 5, corner.y + 7}));
  }
  CHECK(AnswerTo<CProgressMessageBox>({VK_RETURN, VK_ESCAPE}, "", "", MB_ICONEXCLAMATION, Window(),
                                      kBarRect) == IDCANCEL);
}

TEST_CASE("message boxes leave no GDI object behind") {
  test::UseEnglishTexts();
  const auto showBox = [] {
    CProgressMessageBox box("Please %LINK%.", "Title", MB_ICONHAND, {}, kBarRect);
    REQUIRE(box.Create());
    REQUIRE(LookOf(box, IDC_MESSAGE_TEXT).Count(kBlue) > 0);
  };
  CHECK(test::LeaksOf(showBox, 30) == test::kNoLeaks);
}

TEST_CASE("no threat name changes which description page is opened") {
  test::UseEnglishTexts();
  const CString search = "https://www.quorvane.example/threats/search?name=";
  CHECK(BuildDescriptionUrl("W32/Worm.A*") == search + "W32%2FWorm.A");
  CHECK(BuildDescriptionUrl("a*b &x=\"%s#") == search + "a%2Ab%20%26x%3D%22%25s%23");
}

/*
 * Checks the message box and its variant with a progress bar by opening real dialogs. Boxes made
 * with Create() are examined while they stand, through control texts, positions and pictures.
 * Where an answer matters, DoModal() runs with keys posted in advance, or on a worker thread while
 * the test sends real input. Resources can be replaced by a library built on the spot, and a shell
 * spy records opened links. Many tests first select the English texts, on which the expected
 * labels, link colour counts and addresses depend.
 */
#include "qvavmod/gui/message_box.h"

#include <doctest/doctest.h>

#include <atomic>
#include <functional>
#include <optional>

#include "framework/handles.h"
#include "framework/worker_thread.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/system/web_addresses.h"
#include "tests/support/controls.h"
#include "tests/support/english_texts.h"
#include "tests/support/input.h"
#include "tests/support/leaks.h"
#include "tests/support/sample_texts.h"
#include "tests/support/screen.h"
#include "tests/support/shell_spy.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait.h"
#include "tests/support/window_finder.h"

namespace {

constexpr int kFirst = IDC_MESSAGE_FIRST_BUTTON;
constexpr int kSecond = IDC_MESSAGE_SECOND_BUTTON;
constexpr COLORREF kBlue = RGB(0, 0, 255);
// Where the bar stands when the text is short. Longer texts push it down.
constexpr CRect kBarRect(62, 70, 290, 84);

// Runs a box in which the keys are pressed one after the other.
template <typename Box = CMessageBoxDialog, typename... Arguments>
int AnswerTo(std::initializer_list<WPARAM> keys, const Arguments&... arguments) {
  // Posts the keys while the dialog is being set up; they wait in the queue until the modal loop
  // takes them.
  struct Typist : Box {
    using Box::Box;
    bool OnInitDialog() override {
      Box::OnInitDialog();
      for (const WPARAM key : keys) Window(GetFocus()).Post(WM_KEYDOWN, key);
      // False tells Windows to leave the focus where the box has put it.
      return false;
    }
    // Only refers to the caller's list, which lives until the call to AnswerTo() is complete.
    std::initializer_list<WPARAM> keys;
  } box(arguments...);
  // Must come before DoModal(), which runs OnInitDialog() and reads the keys there.
  box.keys = keys;
  return box.DoModal();
}

test::Picture LookOf(const Window& box, int controlId) {
  return test::PictureOf(box.GetDlgItem(controlId).GetSafeHwnd());
}

// Each icon in a plain colour of its own, none of which the module's icons use.
COLORREF LoaderColourOf(int bitmapId) { return RGB(20, 200, 3 * bitmapId - 400); }

// For its lifetime, the loader gives the module's bitmaps from a library of its own: a copy of the
// language module with plain icons, loaded under the module's name.
struct LoaderIcons {
  LoaderIcons() {
    const CString languageModule = test::BuiltFile("QVAVURES\\qvavmod.eng");
    REQUIRE(CopyFileA(languageModule.GetString(), file.GetString(), TRUE));
    // FALSE keeps the other resources of the copy, so that its dialogs and texts remain and only
    // the bitmaps below are written.
    const HANDLE update = BeginUpdateResourceA(file.GetString(), FALSE);
    REQUIRE(update != nullptr);
    for (const int id : {IDB_INFORMATION, IDB_WARNING, IDB_ERROR, IDB_QUESTION}) {
      struct {
        // An 8-bit bitmap of 32 by 32 with a full table. All pixels are 0, so the first colour
        // fills the whole icon.
        BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 32, 32, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
        RGBQUAD colours[256] = {};
        BYTE pixels[32 * 32] = {};
      } icon;
      const COLORREF colour = LoaderColourOf(id);
      // RGBQUAD is stored as blue, green, red, the reverse of the order in RGB().
      icon.colours[0] = {GetBValue(colour), GetGValue(colour), GetRValue(colour), 0};
      REQUIRE(UpdateResourceA(update, RT_BITMAP, MAKEINTRESOURCEA(id), 0, &icon, sizeof icon));
    }
    REQUIRE(EndUpdateResourceA(update, FALSE));
    // The file may be loaded only after EndUpdateResourceA has written the new resources into it.
    library.Reset(LoadLibraryA(file.GetString()));
    REQUIRE(library);
  }

  // The library is declared last and so released first, because Windows does not delete the file
  // of a loaded module.
  test::TempFolder folder;
  CString file = folder.PathOf("qvavmod.dll");
  LibraryHandle library;
};

}  // namespace

TEST_CASE("a message box has the buttons of its type, and gives their answers") {
  test::UseEnglishTexts();
  // A box for yes, no and cancel shows a single OK, as does a plain one. MB_DEFBUTTON2 swaps what
  // Enter and Tab with Enter give.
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
    // Escape gives IDCANCEL for every type, also where no Cancel button is shown, so callers of a
    // yes-no box must expect a third answer.
    CHECK(AnswerTo({VK_ESCAPE}, "Text", "Title", expected.flags) == IDCANCEL);

    CMessageBoxDialog box("Text", "Title", expected.flags);
    REQUIRE(box.Create());
    CHECK(box.GetText() == "Title");
    // The only button of a one-button box is the second; the first is hidden and has no text.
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
    // One point inside the icon is compared with the same point of the bitmap loaded directly; the
    // count below makes sure that no key colour is left visible.
    const POINT onIcon{9, 22};
    CHECK(shown.At(onIcon) == GetPixel(BitmapDC(icon.GetHandle()), onIcon.x, onIcon.y));
    CHECK(shown.Count(kMagentaKey) == 0);
  }
  // Two icon flags together match no single icon, so the picture is hidden.
  CMessageBoxDialog box("", "", MB_ICONINFORMATION | MB_ICONHAND);
  REQUIRE(box.Create());
  CHECK_FALSE(box.GetDlgItem(IDC_MESSAGE_PICTURE).IsVisible());
}

TEST_CASE("a message box that is given another icon still takes it through the loader") {
  // Has to exist before the box, which looks for its icon while it is created.
  const LoaderIcons loader;
  CMessageBoxDialog box("Delete it?", "", MB_YESNO | MB_ICONQUESTION);
  REQUIRE(box.Create());
  CHECK(LookOf(box, IDC_MESSAGE_PICTURE).Count(LoaderColourOf(IDB_QUESTION)) > 0);

  box.SetMessage("It could not be deleted.", MB_ICONHAND);
  const Window picture = box.GetDlgItem(IDC_MESSAGE_PICTURE);
  CHECK(LookOf(box, IDC_MESSAGE_PICTURE).Count(LoaderColourOf(IDB_ERROR)) > 0);
  // A reload for new colours or a new display comes from the loader too.
  for (const UINT change : {WM_SYSCOLORCHANGE, WM_DISPLAYCHANGE}) {
    CAPTURE(change);
    // Sent straight to the picture, which must remember where its bitmap came from and load it
    // there again.
    picture.Send(change);
    CHECK(LookOf(box, IDC_MESSAGE_PICTURE).Count(LoaderColourOf(IDB_ERROR)) > 0);
  }
}

TEST_CASE("the link of a message box opens the sample page of the language") {
  const std::pair<const char*, const char*> cases[] = {{"deu", "/ger/"}, {"ENG", "/enu/"}};
  for (const auto& [language, folder] : cases) {
    const test::ScopedLanguage scope(language);
    const test::ShellSpy shell;
    CMessageBoxDialog box("%LINK% for analysis.", "", MB_OK);
    REQUIRE(box.Create());
    CHECK(LookOf(box, IDC_MESSAGE_TEXT).Count(kBlue) > 0);
    // The link comes first in the text, so a point near the top left corner hits it.
    test::ClickMouse(box.GetDlgItem(IDC_MESSAGE_TEXT).GetSafeHwnd(), {10, 5});
    // Mouse input arrives through the message queue, so the request may come a little later than
    // the click.
    REQUIRE(test::WaitUntil([&] { return !shell.Requests().empty(); }));
    CHECK(shell.Requests()[0].target ==
          Format("https://support.quorvane.example%shome/virusproblem/sample/", folder));
  }
}

TEST_CASE("Tab reaches the link of a message box, and Enter or Space there opens it") {
  test::UseEnglishTexts();
  const CString linkText = "The action failed (you can %LINK% for analysis).";
  // A question that the alert turns into its result gets the link later; a result that takes the
  // place of another may lose it.
  const struct {
    CString opening;
    UINT flags;
    std::optional<CString> later;
    BYTE key;
  } cases[] = {{linkText, MB_ICONHAND, std::nullopt, VK_RETURN},
               {linkText, MB_ICONHAND, std::nullopt, VK_SPACE},
               {"Delete it?", MB_YESNO | MB_ICONQUESTION, linkText, VK_RETURN},
               {linkText, MB_ICONHAND, "It was deleted.", VK_RETURN}};
  for (const auto& example : cases) {
    CAPTURE(example.opening);
    CAPTURE(example.key);
    // Replaces the text inside DoModal() before the user can act, as a caller does that turns a
    // question into its result.
    struct Box : CMessageBoxDialog {
      using CMessageBoxDialog::CMessageBoxDialog;
      bool OnInitDialog() override {
        CMessageBoxDialog::OnInitDialog();
        if (later) SetMessage(*later, MB_ICONHAND);
        return false;
      }
      std::optional<CString> later;
    };
    const test::ShellSpy shell;
    // Written by the worker and read here after the join. The thread is declared after it, and so
    // is gone before the answer is.
    std::atomic<int> answer = 0;
    WorkerThread thread;
    REQUIRE(thread.Start([&] {
      Box box(example.opening, "Link box", example.flags);
      box.later = example.later;
      answer = box.DoModal();
    }));
    const HWND box = test::WaitForWindowTitled("Link box");
    REQUIRE(box != nullptr);
    // Simulated keys go to the active window, so the box has to be in front before the first one.
    REQUIRE(test::Activate(box));
    const HWND text = test::Control(box, IDC_MESSAGE_TEXT);
    // The text shown last decides, whether the link was there from the start, was added or was
    // taken away.
    const bool hasLink = example.later.value_or(example.opening).Contains(kLinkMarker);
    if (!hasLink) {
      // Without a link the text is no stop, and Enter presses OK.
      test::PressKey(VK_TAB);
      test::PressKey(VK_RETURN);
      REQUIRE(thread.Join(test::kPatienceMs));
      CHECK(answer == IDOK);
      CHECK(shell.Requests().empty());
      continue;
    }
    // Taken before Tab, so that the comparison below shows that the focus is visible on the link.
    const test::Picture unfocused = test::PictureOf(text);
    test::PressKey(VK_TAB);
    REQUIRE(test::WaitUntil([&] { return test::FocusOf(box) == text; }));
    CHECK(test::WaitUntil([&] { return test::PictureOf(text) != unfocused; }));
    test::PressKey(example.key);
    REQUIRE(test::WaitUntil([&] { return !shell.Requests().empty(); }));
    CHECK(shell.Requests()[0].target == GetSampleSubmissionUrl("ENG"));

    // The key opened the link instead of pressing OK: the box is still there for Escape.
    test::PressKey(VK_ESCAPE);
    REQUIRE(thread.Join(test::kPatienceMs));
    CHECK(answer == IDCANCEL);
    CHECK(shell.Requests().size() == 1);
  }
}

TEST_CASE("a message box shows the end of a long text, with its buttons on the screen") {
  test::UseEnglishTexts();
  const CString sentence = "The item could not be disinfected. ";
  // The cases are a long text, one with a link near its end, 360 characters without a space to
  // break at, and one of 150 * 35 = 5250 characters, far more than a usual message.
  for (const CString text : {test::Repeated(sentence, 12), test::Repeated(sentence, 12) + "%LINK% ",
                             test::Repeated("Folder", 60), test::Repeated(sentence, 150)}) {
    CAPTURE(text.GetLength());
    CMessageBoxDialog box(text + "1", "", MB_YESNO);
    REQUIRE(box.Create());
    const test::Picture endingInOne = LookOf(box, IDC_MESSAGE_TEXT);
    box.SetText(text + "7");
    // The two texts differ only in their last character, so a different picture proves that the
    // end is visible.
    CHECK(LookOf(box, IDC_MESSAGE_TEXT) != endingInOne);

    const CRect frame = box.GetDlgItem(IDC_MESSAGE_FRAME).GetWindowRect();
    const CRect button = box.GetDlgItem(kSecond).GetWindowRect();
    CHECK(box.GetDlgItem(IDC_MESSAGE_TEXT).GetWindowRect().bottom < frame.bottom);
    CHECK(frame.bottom < button.top);
    // The intersection equals the button only if the button lies wholly inside the box.
    CHECK(button.Intersection(box.GetWindowRect()) == button);
    CHECK(button.bottom < GetSystemMetrics(SM_CYSCREEN));
  }
}

TEST_CASE("a new text in a shown box looks as if the box had opened with it") {
  test::UseEnglishTexts();
  const CString texts[] = {"A plain text.", "Short.", "Please %LINK%.", "No link now.",
                           test::Repeated("Long text. ", 40)};
  CMessageBoxDialog changing("The first text, which is replaced.", "", MB_ICONHAND);
  REQUIRE(changing.Create());
  // The order makes the same box grow, shrink, gain a link and lose it again. The long fifth text
  // is kept for the height check below.
  for (const CString& text : std::span(texts).first(4)) {
    CAPTURE(text);
    const test::Picture opened = [&] {
      CMessageBoxDialog box(text, "", MB_ICONHAND);
      REQUIRE(box.Create());
      return LookOf(box, IDC_MESSAGE_FRAME);
    }();
    // Without this difference the comparison after SetText() would pass even if nothing had been
    // redrawn.
    REQUIRE(LookOf(changing, IDC_MESSAGE_FRAME) != opened);
    changing.SetText(text);
    CHECK(LookOf(changing, IDC_MESSAGE_FRAME) == opened);
  }
  const int height = changing.GetWindowRect().Height();
  changing.SetText(texts[4]);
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
    // With FALSE the message returns the upper limit. One step is 4 of these 30.
    CHECK(bar.Send(PBM_GETRANGE, FALSE) == 30);
    CHECK((bar.GetRect() == kBarRect) == (text == "Please wait."));
    CHECK(box.GetDlgItem(IDC_MESSAGE_TEXT).GetRect().bottom < bar.GetRect().top);
    // A longer text moves the bar and the buttons alike, and leaves no band between them.
    const int gap = box.GetDlgItem(kSecond).GetRect().top - bar.GetRect().bottom;
    // The first pass has nothing to compare with, so the gap is measured against itself; the
    // second pass compares the long text with the short one.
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
  // The button is disabled, so Enter gives no answer and the Escape that follows ends the box.
  CHECK(AnswerTo<CProgressMessageBox>({VK_RETURN, VK_ESCAPE}, "", "", MB_ICONEXCLAMATION, Window(),
                                      kBarRect) == IDCANCEL);
}

TEST_CASE("message boxes leave no GDI object behind") {
  test::UseEnglishTexts();
  const auto showBox = [] {
    // Uses an icon, a link and a bar together, so that one run covers the drawing objects of all
    // three.
    CProgressMessageBox box("Please %LINK%.", "Title", MB_ICONHAND, {}, kBarRect);
    REQUIRE(box.Create());
    REQUIRE(LookOf(box, IDC_MESSAGE_TEXT).Count(kBlue) > 0);
  };
  CHECK(test::LeaksOf(showBox, 30) == test::kNoLeaks);
}

TEST_CASE("no threat name changes which description page is opened") {
  test::UseEnglishTexts();
  const CString search = "https://www.quorvane.example/threats/search?name=";
  // A final "*" is dropped, while one inside the name is kept as %2A. Characters with a meaning in
  // an address are escaped, so "&x=" cannot start another parameter, "#" cannot cut the name off
  // and "%s" stays plain text.
  CHECK(BuildDescriptionUrl("W32/Worm.A*") == search + "W32%2FWorm.A");
  CHECK(BuildDescriptionUrl("a*b &x=\"%s#") == search + "a%2Ab%20%26x%3D%22%25s%23");
}

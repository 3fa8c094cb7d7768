/*
 * Exercises the infection properties dialog through real windows, from its row layouts to its
 * links, its Help topics and its life beside the scan page. Most cases build an ItemDetails from a
 * sample, open a dialog on it and compare what the controls show or what the shell is asked to
 * open. English texts are selected before a dialog is opened wherever literals are compared, since
 * the captions come from the text resources. The last case drives a hosted module instead, so
 * there the dialog is reached through the scan page's own command.
 */
#include <map>
#include <string>

#include <doctest/doctest.h>

#include "framework/multibyte.h"
#include "framework/path.h"
#include "qvavmod/gui/dialog_look.h"
#include "qvavmod/gui/text_fit.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/resources/texts.h"
#include "qvavmod/scanwizard/infection_properties_dialog.h"
#include "qvavmod/system/registry_keys.h"
#include "tests/support/controls.h"
#include "tests/support/english_texts.h"
#include "tests/support/input.h"
#include "tests/support/module_host.h"
#include "tests/support/sample_details.h"
#include "tests/support/screen.h"
#include "tests/support/shell_spy.h"
#include "tests/support/wait.h"
#include "tests/support/window_finder.h"

namespace {

using Texts = std::vector<CString>;

// The window lives as long as the object, so a temporary such as OpenDialog(details).Read() opens
// the dialog, reads it and is gone at the end of the statement.
class OpenDialog : public CQAVInfectionPropertiesDialog {
 public:
  explicit OpenDialog(const ItemDetails& details) : CQAVInfectionPropertiesDialog({}, details) {
    // REQUIRE leaves the test by an exception if the window can't be made, so no later call runs
    // on a dialog without a handle.
    REQUIRE(Create());
    Show();
  }

  // What the frame shows, in reading order. Also checks that no text lies on another or outside.
  [[nodiscard]] CString Read() const {
    const CRect frame = GetDlgItem(IDC_PROPERTIES_FRAME).GetRect();
    // The key is (top, left), and the map sorts by it, which gives the reading order whatever the
    // order of creation. A caption at (40, 10) comes before its value at (40, 90), and both come
    // before a caption at (60, 10).
    std::map<std::pair<int, int>, Window> places;
    for (HWND each = GetWindow(GetSafeHwnd(), GW_CHILD); each != nullptr;
         each = GetWindow(each, GW_HWNDNEXT)) {
      const Window control(each);
      const CRect rect = control.GetRect();
      // The frame has to be left out because each text lies within it and would count as an
      // overlap. Hidden controls are skipped because several layouts share the same dialog and may
      // leave unused ones anywhere.
      if (!control.IsShown() || control.GetId() == IDC_PROPERTIES_FRAME ||
          control.GetClass().EqualsNoCase(WC_BUTTONA)) {
        continue;
      }
      CAPTURE(control.GetId());
      // The intersection equals the control's own rectangle just when no part of it sticks out of
      // the frame.
      CHECK(rect.Intersection(frame) == rect);
      // Comparing with those collected so far tests each pair once, so the control must be added
      // after this check or it would overlap itself.
      for (const auto& other : places) CHECK(other.second.GetRect().Intersection(rect).IsEmpty());
      places[{rect.top, rect.left}] = control;
    }
    CString text;
    // Each text is closed by a bar, even an empty one. A shown control without text therefore
    // leaves two bars in a row, while a hidden one leaves no trace.
    for (const auto& place : places) text += place.second.GetText() + "|";
    return text;
  }

  // What the shell is asked to open after a click on that static.
  [[nodiscard]] Texts Follow(int link) const {
    // The spy has to exist before the click, so that the request reaches it and not the real
    // shell.
    const test::ShellSpy shell;
    // The button press alone counts as the click. The requests are read straight after it, so the
    // link must act while it handles this message.
    GetDlgItem(link).Send(WM_LBUTTONDOWN);
    Texts targets;
    for (const test::ShellRequest& request : shell.Requests()) targets.push_back(request.target);
    return targets;
  }
};

// Takes the details by value, so the caller's sample keeps its own path and can be used again.
ItemDetails At(ItemDetails details, const CString& path) {
  details.objectPath = path;
  return details;
}

}  // namespace

TEST_CASE("each layout shows its rows in order, before and after an action") {
  const test::Product product;
  test::UseEnglishTexts();
  // The rows before it already end in a bar, so this leading one expects a shown control without
  // text between them and the outcome.
  const CString outcome = "|Action:|Delete|Result:|None|";

  const ItemDetails virus = test::VirusDetails();
  const CString virusRows =
      "Infection:|Sample.Trojan.Invoice|Type:|Trojan|File:|invoice.exe|"
      R"(Folder:|C:\Samples\Downloads|)";
  CHECK(OpenDialog(virus).Read() == virusRows);
  CHECK(OpenDialog(test::AfterAction(virus, "Delete", "None")).Read() == virusRows + outcome);

  ItemDetails spyware = test::SpywareDetails();
  const CString spywareRows = Format(
      "Name:|SampleBar|Type:|Adware|Threat score:|7/10|Description:|%s|"
      "Included in:|Free Cursor Pack, Weather Desk|"
      R"(File:|samplebar.dll|Folder:|C:\Program Files\SampleBar|)",
      LoadText(Text::AboutAdware));
  CHECK(OpenDialog(spyware).Read() == spywareRows);
  // The %LINK% mark in the reason has to be replaced by the link's words, here "send us a sample".
  CHECK(OpenDialog(test::AfterAction(spyware, "Delete", "None", "Do %LINK%.")).Read() ==
        spywareRows + outcome + "Reason:|Do send us a sample.|");

  // Details with little to tell: the score row goes, a path without a folder drops the file and
  // folder rows, and "Included in:" stays without a value. The type still reads Adware because
  // typeText is left as it was, while the description changes.
  spyware.infectionName = "Unlisted";
  spyware.typeKey = "new";
  spyware.scoreText = kBlankScore;
  CHECK(OpenDialog(At(spyware, "no folder")).Read() ==
        Format("Name:|Unlisted|Type:|Adware|Description:|%s|Included in:|",
               LoadText(Text::AboutSpyware)));

  const ItemDetails suspected = test::SuspectedDetails();
  const CString suspectedRows =
      R"(Hidden item:|veil.exe|Folder:|C:\Samples\Drivers|Type:|hidden process|)";
  // For a suspected item the description gives way to the outcome: it is expected before an action
  // and is absent after one.
  CHECK(OpenDialog(suspected).Read() ==
        suspectedRows + "|Description:|" + LoadText(Text::AboutHiddenProcess) + "|");
  CHECK(OpenDialog(test::AfterAction(suspected, "Delete", "None", "Why")).Read() ==
        suspectedRows + outcome + "Reason:|Why|");
}

TEST_CASE("a list of programs of any length is cut to its two lines") {
  const test::Machine machine;
  test::UseEnglishTexts();
  // The dialog finds bundle.xml through this registry value, so both the value and the file must
  // be in place before it is opened.
  machine.registry.SetText(regkey::kGui, regvalue::kInstallationDirectory, machine.temp.Path());
  // A million letters without a space offer no place to break a line, so the cut can't rely on
  // word ends.
  machine.temp.AddFile("bundle.xml", R"(<FAMILIES><FAMILY name="samplebar"><BUNDLEDWITH>)" +
                                         std::string(1'000'000, 'W') +
                                         "</BUNDLEDWITH></FAMILY></FAMILIES>");
  const OpenDialog dialog(test::SpywareDetails());
  const Window label = dialog.GetDlgItem(IDC_PROPERTIES_INCLUDED_IN);
  const CRect room = label.GetClientRect();
  CHECK(label.GetText().Contains("W..."));
  // Equality checks both sides: a text cut too late would need more height, and one cut too early
  // would leave a line of the label empty.
  CHECK(MeasureWrappedHeight(label, label.GetText(), room.Width()) == room.Height());
}

TEST_CASE("the dialog grows to show all of a long reason") {
  test::UseEnglishTexts();
  const CString reason = LoadText(Text::AboutHiddenProcess);
  const OpenDialog dialog(test::AfterAction(test::SpywareDetails(), "Delete", "None", reason));
  const Window label = dialog.GetDlgItem(IDC_PROPERTIES_REASON);
  const CRect room = label.GetRect();
  const CRect close = dialog.GetDlgItem(IDCLOSE).GetRect();
  // The whole reason must be there, not a shortened one. Read also checks again that the grown
  // label stays in the frame and covers no other text.
  CHECK(dialog.Read().Contains(reason));
  CHECK(MeasureWrappedHeight(label, reason, room.Width()) <= room.Height());
  // The button has to move down with the label, and the dialog has to grow below the button, or
  // one of these two checks fails.
  CHECK(close.top > room.bottom);
  CHECK(close.bottom < dialog.GetClientRect().bottom);
}

TEST_CASE("a long file name is cut inside, so that its extensions stay to be seen") {
  test::UseEnglishTexts();
  const CString name = "the quarterly figures of the whole department, final version (2).doc.exe";
  ItemDetails virus = test::VirusDetails();
  // The two kinds get their file name from different fields: the virus from objectName, the
  // spyware from the last part of objectPath. Both ways must end in the same cut.
  virus.objectName = name;
  ItemDetails spyware = test::SpywareDetails();
  spyware.objectPath = R"(C:\Temporary Files\)" + name;
  for (const ItemDetails& details : {virus, spyware}) {
    const OpenDialog dialog(details);
    const CString shown = dialog.GetDlgItem(IDC_PROPERTIES_FILE).GetText();
    CAPTURE(shown);
    CHECK(shown.Contains("..."));
    // The tail shows that the dots stand inside the name. A cut at the end would lose ".exe" and
    // make the file look like a document.
    CHECK(std::string_view(shown).ends_with(").doc.exe"));
    CHECK(test::FitsOneLine(dialog.GetSafeHwnd(), IDC_PROPERTIES_FILE));
  }
}

TEST_CASE("brackets name the object inside an archive, but do not hide a real folder") {
  test::UseEnglishTexts();
  const test::TempFolder temp;
  const auto shown = [](const CString& path) {
    return OpenDialog(At(test::VirusDetails(), path))
        .GetDlgItem(IDC_PROPERTIES_PATH_LINK)
        .GetText();
  };
  // A bracket that closes the path is read as a type word and a name: "zip" is dropped and
  // "inner.exe" is shown. In the next path text follows the bracket, so it stays as it is.
  CHECK(shown(R"(C:\a.zip [zip inner.exe])") == "Inside an archive: inner.exe");
  CHECK(shown(R"(C:\a b [zip] c)") == R"(C:\a b [zip] c)");
  // This folder is really made on disk, so its brackets belong to the name although they end the
  // path.
  CHECK(FileNameOf(shown(temp.AddFolder("[Best of]"))) == "[Best of]");
}

TEST_CASE("the path link opens an existing folder or nothing") {
  test::UseEnglishTexts();
  const test::TempFolder temp;
  const CString file = temp.AddFile("dir\\bad.exe");
  const CString folder = FolderOf(file);
  const auto opened = [](const ItemDetails& details, const CString& path) {
    return OpenDialog(At(details, path)).Follow(IDC_PROPERTIES_PATH_LINK);
  };
  ItemDetails virus = test::VirusDetails();
  const ItemDetails spyware = test::SpywareDetails();
  // A virus carries the folder itself as its path, while spyware carries the file, whose folder is
  // opened. That is why the same file path opens a folder for spyware and nothing for a virus
  // below.
  CHECK(opened(virus, folder) == Texts{folder + "\\"});
  CHECK(opened(spyware, file) == Texts{folder + "\\"});
  CHECK(opened(virus, file).empty());
  CHECK(opened(virus, folder + "\\bad").empty());
  CHECK(opened(spyware, file + "\\inner.dll").empty());
  CHECK(opened(spyware, "http://example.test/\\x").empty());

  // A narrow path holds a question mark where its code page lacks a character. The folder and the
  // file made here can be found from such a path only by matching it against what is on disk.
  const std::wstring foreign = ToWide(temp.Path()) + L"\\d\u4E00";
  REQUIRE(CreateDirectoryW(foreign.c_str(), nullptr));
  REQUIRE(CopyFileW(ToWide(file).c_str(), (foreign + L"\\bad.exe").c_str(), TRUE));
  REQUIRE(CopyFileW(ToWide(file).c_str(), (foreign + L".exe").c_str(), TRUE));
  const Texts mended = opened(spyware, temp.PathOf("d?\\bad.exe"));
  REQUIRE(mended.size() == 1);
  // The target is checked by use, not by spelling: with the file name added it must lead to the
  // copy in that folder.
  CHECK(test::Exists(mended[0] + "bad.exe"));
  // The pattern fits a file here and not a folder, so nothing may be opened.
  CHECK(opened(virus, temp.PathOf("d?.exe")).empty());

  // Captures virus by reference, so the change to noAction below takes effect at the second call.
  const auto looksLikeLink = [&] {
    const OpenDialog dialog(virus);
    const CRect area = dialog.GetDlgItem(IDC_PROPERTIES_PATH_LINK).GetRect();
    return test::PictureOf(dialog.GetSafeHwnd()).Count(kLinkColour, area) > 0;
  };
  CHECK(looksLikeLink());
  virus.noAction = true;
  CHECK_FALSE(looksLikeLink());
  // The same folder opened at the start of this case, so it is noAction that stops the link.
  CHECK(opened(virus, folder).empty());
}

TEST_CASE("the web links lead to the maker's pages, whatever the threat is called") {
  const test::ScopedLanguage swedish("sve");
  ItemDetails details = test::AfterAction(test::VirusDetails(), "Delete", "None", "%LINK%");
  // Holds characters with a meaning in a web address or a format string. The & becomes %26, %s
  // becomes %25s, the space %20 and the slash %2F, the dots stay, and the two stars end as one
  // %2A.
  details.infectionName = R"(A&b=%s "c"#/..**)";
  const OpenDialog dialog(details);
  CHECK(
      dialog.Follow(IDC_PROPERTIES_INFECTION_LINK) ==
      Texts{"https://www.quorvane.example/threats/search?name=A%26b%3D%25s%20%22c%22%23%2F..%2A"});

  // The reason consists of the link alone, so a point near its corner falls on it. The text is
  // painted and the mouse is put there before the press is sent.
  const Window reason = dialog.GetDlgItem(IDC_PROPERTIES_REASON);
  reason.Invalidate();
  reason.Update();
  test::MoveMouse(reason.GetSafeHwnd(), {5, 5});
  CHECK(dialog.Follow(IDC_PROPERTIES_REASON) ==
        Texts{"https://support.quorvane.example/swe/home/virusproblem/sample/"});
}

TEST_CASE("Help and F1 show the topic of the layout") {
  const test::Product product;
  test::UseEnglishTexts();
  const auto after = [](const ItemDetails& each) { return test::AfterAction(each, "a", "r"); };
  const std::pair<ItemDetails, const char*> cases[] = {
      {test::VirusDetails(), "VIRUS_DETAILS"},
      {after(test::VirusDetails()), "VIRUS_DETAILS_RESULT"},
      {test::SpywareDetails(), "SPY_DETAILS"},
      {after(test::SpywareDetails()), "SPY_DETAILS_RESULT"},
      {after(test::SuspectedDetails()), "SUSPECTED_DETAILS"},
  };
  // Counts across all cases, because the launches of the help viewer add up. Waiting for launch
  // number n keeps an earlier topic from being taken for the present one.
  size_t launches = 0;
  for (const auto& [details, topic] : cases) {
    const OpenDialog dialog(details);
    // The two ways to ask for help take turns: cases 1, 3 and 5 click the button, and cases 2 and
    // 4 send WM_HELP.
    if (++launches % 2 == 0) {
      CHECK(dialog.Send(WM_HELP) == TRUE);
    } else {
      test::Click(dialog.GetSafeHwnd(), IDHELP);
    }
    CHECK(product.WaitForLaunch(standin::kHelpViewer, launches) ==
          CString("user IDHELP_DIA_SCW_") + topic);
  }
}

TEST_CASE("the scan page opens the details of its row, and may go while they are open") {
  test::ModuleHost host;
  const CString virus = host.AddSample("a.exe", {standin::SampleKind::Virus, "Sample.Worm.A"});
  host.Start();
  host.SelectMenuItem(standin::kMenuHardDisks);
  HWND page = test::WaitForWindowHolding(IDC_SCAN_STATUS);
  REQUIRE(test::WaitUntil([&] { return test::IsShown(page, IDC_SCAN_CHOICE_ITEM_BY_ITEM); }));
  test::Click(page, IDC_SCAN_CHOICE_ITEM_BY_ITEM);
  test::Click(page, IDC_SCAN_NEXT);
  const auto openDetails = [page] {
    // Post returns at once, whatever the handler does, so the test can go on to wait for the
    // dialog.
    Window(page).Post(WM_COMMAND, ID_ITEM_DETAILS);
    return test::WaitForWindowTitled("Item Details");
  };

  HWND dialog = openDetails();
  CHECK(test::TextOf(dialog, IDC_PROPERTIES_FILE) == "a.exe");
  CHECK(test::TextOf(dialog, IDC_PROPERTIES_INFECTION_LINK) == "Sample.Worm.A");
  CHECK_FALSE(Window(page).IsEnabled());
  // A key press goes to the active window, so the dialog must be in front before Return can close
  // it.
  REQUIRE(test::Activate(dialog));
  test::PressKey(VK_RETURN);
  REQUIRE(test::WaitUntilDestroyed(dialog));
  CHECK(Window(page).IsEnabled());

  dialog = openDetails();
  // The case is run afresh for each subcase, so in each run the page goes in one of these two ways
  // while the dialog is open.
  SUBCASE("by itself") { Window(page).Post(WM_CLOSE); }
  SUBCASE("with the module") { host.Unload(); }
  CHECK(test::WaitUntilDestroyed(dialog));
  CHECK(test::WaitUntilDestroyed(page));
  // Looking at the details and leaving must not touch the detected file.
  CHECK(test::Exists(virus));
}

// The English texts and the module's resources, against what the code takes for granted of them.
#include <doctest/doctest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/handles.h"
#include "framework/scope_guard.h"
#include "framework/win32.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/resources/text_ids.h"

namespace {

// The buffer in English() is twice this size, so a text of 600 characters arrives whole and fails
// the length check instead of being cut to a length that passes.
constexpr size_t kMaxTextLength = 510;

// Reads from the test program itself, as the module is null. The view points into the loaded
// image, so nothing is freed and it stays valid while the program runs.
std::string_view OwnResource(const char* name, const char* type) {
  const HRSRC resource = FindResourceA(nullptr, name, type);
  REQUIRE(resource != nullptr);
  return {static_cast<const char*>(LockResource(LoadResource(nullptr, resource))),
          SizeofResource(nullptr, resource)};
}

// An id without a text leaves the buffer at zeros and gives an empty string, which the test of all
// ids reports.
std::string English(Text id) {
  static const LibraryHandle module(LoadLibraryA("QVAVURES\\qvavmod.eng"));
  REQUIRE(module.Get() != nullptr);
  std::array<char, 2 * kMaxTextLength> buffer{};
  LoadStringA(module.Get(), static_cast<UINT>(id), buffer.data(), buffer.size());
  return buffer.data();
}

// C++ cannot list the values of an enum, so the ids are taken from the header's own text, embedded
// as a resource. From "Name = 12," the parser starts at the space before 12, which strtoul skips.
// An id is seen only if its value is written out.
std::vector<Text> AllTextIds() {
  const std::string header(OwnResource("TEXT_IDS", RT_RCDATA));
  std::vector<Text> ids;
  for (size_t at = header.find(" = "); at != std::string::npos; at = header.find(" = ", at + 1)) {
    ids.push_back(static_cast<Text>(std::strtoul(&header[at + 2], nullptr, 10)));
  }
  // Guards against a header that was not parsed: with an empty list the loops over all ids would
  // pass without checking anything.
  REQUIRE(std::ranges::count(ids, Text::ActionFailed) == 1);
  return ids;
}

// Whether the text, wrapped as a static wraps it, stays inside the control.
bool Fits(const std::string& text, HWND dialog, int controlId) {
  const HWND control = GetDlgItem(dialog, controlId);
  RECT room{};
  REQUIRE(GetClientRect(control, &room));
  // DT_CALCRECT keeps this width and sets the height that the wrapped text needs. It widens the
  // rectangle only for a word that is too long for a line, hence the check of both sides.
  RECT needed = room;
  const HDC dc = GetDC(control);
  // A fresh device context has the system's default font, which would give other measures than the
  // control's own.
  SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
  DrawTextA(dc, text.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  ReleaseDC(control, dc);
  return needed.right <= room.right && needed.bottom <= room.bottom;
}

}  // namespace

TEST_CASE("every text id is used once and has an English text that the loader can hold") {
  std::set<Text> seen;
  for (const Text id : AllTextIds()) {
    CAPTURE(id);
    CHECK(seen.insert(id).second);
    CHECK(!English(id).empty());
    CHECK(English(id).size() <= kMaxTextLength);
  }
}

TEST_CASE("texts that are edited or joined have the shape that this relies on") {
  for (const auto& [id, digit] :
       {std::pair{Text::StepSpyware, '3'}, {Text::StepRiskware, '4'}, {Text::StepSuspected, '4'}}) {
    // The last place of the digit is index 0, so it opens the text and occurs nowhere else in it.
    CHECK(English(id).rfind(digit) == 0);
  }
  CHECK(English(Text::StepFinish).find_first_of("0123456789&") == std::string::npos);
  CHECK_FALSE(English(Text::ScanFinished).ends_with('.'));
  CHECK_FALSE(English(Text::ScanStopped).ends_with('.'));
  CHECK(English(Text::AlertQuarantineNote).starts_with(' '));
  CHECK(English(Text::AlertDescription).find("%VIRUSNAME%") != std::string::npos);
}

TEST_CASE("no two actions or results read alike in a list cell") {
  // Actions and results share one set, so an action that reads like a result fails too.
  std::set<std::string> seen;
  for (const Text id :
       {Text::ActionNone, Text::ActionDisinfect, Text::ActionDisinfectSuspected, Text::ActionDelete,
        Text::ActionRename, Text::ActionQuarantine, Text::ActionExclude, Text::ActionFailed,
        Text::ResultDisinfected, Text::ResultRenamed, Text::ResultDeleted, Text::ResultQuarantined,
        Text::ResultExcluded, Text::ResultUnknown}) {
    CAPTURE(id);
    CHECK(seen.insert(English(id)).second);
  }
}

TEST_CASE("the longest texts fit their controls") {
  struct Case {
    int dialog;
    int control;
    std::vector<Text> joined;  // none: the text in the template
  };
  const Case cases[] = {
      {IDD_SCAN, IDC_SCAN_INFO_TEXT, {Text::OutcomeFailedFormat}},
      {IDD_SCAN, IDC_SCAN_INFO_TEXT, {Text::HintChooseActions}},
      {IDD_PROPERTIES, IDC_PROPERTIES_DESCRIPTION, {Text::AboutMonitoringTool}},
      {IDD_MESSAGE,
       IDC_MESSAGE_TEXT,
       {Text::ReasonNoActionPossible, Text::RenamedInstead, Text::RestartNeeded}},
      {IDD_MESSAGE, IDC_MESSAGE_TEXT, {Text::AlertConfirmNoAction}},
      {IDD_ALERT, IDC_ALERT_DESCRIPTION, {Text::AlertDescription}},
      {IDD_ALERT,
       IDC_ALERT_OUTCOME,
       {Text::AlertItemQuarantined, Text::AlertQuarantineNote, Text::RestartNeeded}},
      {IDD_UPDATES, IDC_UPDATES_DATE_LABEL, {}},
      {IDD_UPDATES, IDC_UPDATES_INFORMATION_LABEL, {}},
      {IDD_RESTART, IDC_RESTART_TEXT, {Text::RestartMessage}},
      {IDD_REMINDER, IDC_REMINDER_AGE, {Text::ReminderAgeFormat}},
      {IDD_REMINDER, IDC_REMINDER_REMARK, {Text::DatabasesVeryOld}},
  };
  // A template that uses a common control can be created only after these classes are registered.
  InitCommonControls();
  for (const Case& test : cases) {
    // Templates measure in dialog units, which become pixels only when the dialog is created, so a
    // real window is needed.
    const HWND dialog =
        CreateDialogA(nullptr, MAKEINTRESOURCEA(test.dialog), GetDesktopWindow(), nullptr);
    // A failed REQUIRE in Fits() leaves by an exception, and the dialog is destroyed even then.
    const ScopeGuard destroy([dialog] { DestroyWindow(dialog); });
    std::array<char, kMaxTextLength> own{};
    if (test.joined.empty()) GetDlgItemTextA(dialog, test.control, own.data(), own.size());
    std::string text = own.data();
    for (const Text id : test.joined) text += English(id) + ' ';
    CAPTURE(text);
    CHECK(Fits(text, dialog, test.control));
  }
}

TEST_CASE("every bitmap has 8 bits a pixel and a full colour table") {
  for (const int id :
       {IDB_RESTART, IDB_INFORMATION, IDB_WARNING, IDB_ERROR, IDB_QUESTION, IDB_STEP_MARKER,
        IDB_ROW_IMAGES, IDB_SCAN_SIDE, IDB_SCAN_PANEL, IDB_ALERT_HEADER, IDB_ALERT_ICON}) {
    CAPTURE(id);
    const std::string_view bytes = OwnResource(MAKEINTRESOURCEA(id), RT_BITMAP);
    BITMAPINFOHEADER header{};
    std::memcpy(&header, bytes.data(), sizeof header);
    // Each row is padded to a multiple of four bytes: 5 pixels take 8.
    const size_t rowSize = (header.biWidth + 3) & ~3;
    CHECK(header.biBitCount == 8);
    CHECK(header.biCompression == BI_RGB);
    // A bitmap of 5 by 10 pixels has 40 + 1024 + 80 = 1144 bytes. A smaller colour table or a
    // negative height breaks the sum.
    CHECK(bytes.size() == sizeof header + 256 * sizeof(RGBQUAD) + rowSize * header.biHeight);
  }
}

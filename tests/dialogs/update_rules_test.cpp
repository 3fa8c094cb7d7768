/*
 * Checks the rules behind the reminder and the updates as plain functions, without windows or a
 * running plug-in. The current time is passed in as a fixed number, which lets the tables probe
 * each limit to the second. Parsing and interval conversion come first, then the decision that
 * builds on them, and last the route of an update and the download tool's command line.
 */
#include "qvavmod/dialogs/update_rules.h"

#include <string>

#include <doctest/doctest.h>

#include "qvavmod/core/policy_values.h"
#include "qvavmod/dialogs/download_tool.h"
#include "qvavmod/resources/texts.h"
#include "tests/support/english_texts.h"
#include "tests/support/printing.h"

namespace {

constexpr time_t kHour = 3600;
constexpr time_t kDay = 24 * kHour;
constexpr time_t kNow = 1'200'000'000;

}  // namespace

TEST_CASE("the databases' date and what is said of their age") {
  test::UseEnglishTexts();
  time_t date = 0;
  CString text;
  REQUIRE(ParsePolicyDate("2005/03/01", date));
  CHECK(FormatDatabaseDate(date, text));
  CHECK(text == "2005-03-01");
  CHECK_FALSE(FormatDatabaseDate(0, text));
  CHECK(text == LoadText(Text::DatabaseDateUnknown));

  // The first number is the age in seconds. The wording changes at exactly 8 and 31 full days, and
  // a date 40 days in the future counts as current.
  const std::pair<time_t, Text> cases[] = {
      {-40 * kDay, Text::DatabasesCurrent},   {0, Text::DatabasesCurrent},
      {8 * kDay - 1, Text::DatabasesCurrent}, {8 * kDay, Text::DatabasesOld},
      {31 * kDay - 1, Text::DatabasesOld},    {31 * kDay, Text::DatabasesVeryOld},
  };
  for (const auto& each : cases) {
    CAPTURE(each.first);
    CHECK(DescribeDatabaseAge(GetAgeInDays(kNow - each.first, kNow)) == each.second);
  }
}

TEST_CASE("reminder days are brought into what the interval can hold") {
  // Leading digits count and the rest is dropped, while text without a number gives the minimum of
  // 1. 4294967299 is 2^32 + 3, so a parser that wrapped at 32 bits would return 3 instead of the
  // maximum.
  const std::pair<CString, int> entries[] = {
      {"", 1},   {"0", 1},    {"-3", 1},    {"x5", 1},    {"12abc", 12},
      {" 9", 9}, {"010", 10}, {"497", 497}, {"498", 497}, {"4294967299", 497},
  };
  for (const auto& each : entries) {
    CAPTURE(each.first);
    CHECK(ParseReminderDays(each.first) == each.second);
  }
  // A day is 8'640'000 units, hundredths of a second. 497 days make 4'294'080'000, which fits in
  // 32 unsigned bits, while 498 days would need 4'302'720'000.
  CHECK(IntervalOfDays(14) == 120'960'000);
  CHECK(DaysOfInterval(IntervalOfDays(498)) == 497);
  CHECK(IntervalOfDays(-1) == 0);
}

TEST_CASE("when the reminder speaks") {
  constexpr std::nullopt_t kNone = std::nullopt;
  struct Case {
    std::string name;
    std::optional<time_t> databaseAge;
    std::optional<time_t> sinceLastReminder;
    std::optional<int> toldAge;
  };
  // With a date, the age must reach the 7 days and the last reminder must lie at least a day back.
  // Without one, the last reminder must lie 7 days back. A last reminder in the future does not
  // block, and a missing one makes the reminder due even for fresh databases.
  const Case cases[] = {
      {"just younger than the interval", 7 * kDay - 1, 30 * kDay, kNone},
      {"as old as the interval", 7 * kDay, 2 * kDay, 7},
      {"reminded less than a day ago", 10 * kDay, kDay - 1, kNone},
      {"reminded a day ago", 45 * kDay + kHour, kDay, 45},
      {"a date in the future", -kHour, 30 * kDay, kNone},
      {"the clock set back", 10 * kDay, -kHour, 10},
      {"no date, within the interval", kNone, 7 * kDay - 1, kNone},
      {"no date, after the interval", kNone, 7 * kDay, kUnknownAge},
      {"never reminded", 0, kNone, kUnknownAge},
  };
  for (const Case& each : cases) {
    CAPTURE(each.name);
    ReminderSchedule schedule{IntervalOfDays(7)};
    if (each.sinceLastReminder) schedule.lastReminder = kNow - *each.sinceLastReminder;
    // A date of 0 stands for an unknown one.
    const time_t date = each.databaseAge ? kNow - *each.databaseAge : 0;
    CHECK(DecideReminder(schedule, date, kNow) == each.toldAge);
  }
}

TEST_CASE("which updates are left to the agent") {
  using enum UpdateRoute;
  CHECK(ChooseUpdateRoute(1, 10, 0) == Agent);
  CHECK(ChooseUpdateRoute(0, 20, 1) == Agent);
  CHECK(ChooseUpdateRoute(-1, 20, 2) == Agent);
  CHECK(ChooseUpdateRoute(0, 20, 0) == DownloadTool);
  CHECK(ChooseUpdateRoute(0, 20, 3) == DownloadTool);
  CHECK(ChooseUpdateRoute(2, 10, 1) == DownloadTool);
}

TEST_CASE("no address or folder can add to the download tool's arguments") {
  for (const CString url : {"http://a/ -x=b", "http://a/\t-x=b", "http://a/\"", "http://a/\n"}) {
    CAPTURE(url);
    CHECK_FALSE(FormatUpdFetchArguments("1", url, ""));
  }
  CHECK_FALSE(FormatUpdFetchArguments("1", "u", R"(C:\a" -x=")"));

  const auto withFolder = [](const char* folder) {
    return FormatUpdFetchArguments("1", "http://a/%s", folder).value_or("");
  };
  CHECK(withFolder(R"(C:\a b)") ==
        R"( -ver=QVAV5_20 -gui=1 -url=http://a/%s -dst="C:\a b" -x=sign.def,qvsign2.def)");
  // A backslash before the closing quote would escape it and draw the next argument into the
  // folder, so those at the end are doubled: one becomes two, and two become four.
  CHECK(withFolder(R"(C:\a b\)").Contains(R"( -dst="C:\a b\\" -x)"));
  CHECK(withFolder(R"(C:\a b\\)").Contains(R"( -dst="C:\a b\\\\" -x)"));

  // The arguments may have 1023 characters in all. The length with an empty address tells what
  // remains for it, and one character more is refused, not cut off.
  const size_t room = 1023 - std::string_view(FormatUpdFetchArguments("1", "", "").value()).size();
  CHECK(FormatUpdFetchArguments("1", std::string(room, 'u'), ""));
  CHECK_FALSE(FormatUpdFetchArguments("1", std::string(room + 1, 'u'), ""));
}

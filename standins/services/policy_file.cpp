/*
 * Turns policy text into entries, one line at a time. SplitLine sorts a line into words and
 * values, and AddLine then either begins a new entry or hands the line to AddDetail, which extends
 * the latest one. Order in the text therefore matters, and one bad line discards the whole result.
 */
#include "standins/services/policy_file.h"

#include <charconv>
#include <ctime>
#include <span>

#include "framework/diagnostics.h"
#include "framework/format.h"

namespace standin {
namespace {

constexpr int kSecondsPerDay = 86'400;
constexpr int kFirstYear = 1900;
constexpr std::string_view kBlanks = " \t\r";

// A line is words and values: a number, or a text in double quotes.
struct Line {
  // Views into the caller's text, so a Line must not outlive it. Words and values are kept apart,
  // which loses their order relative to each other.
  std::vector<std::string_view> words;
  std::vector<PolicyValue> values;
};

// In seconds since 1970.
int TimeDaysAgo(int days) { return static_cast<int>(std::time(nullptr)) - days * kSecondsPerDay; }

// Also drops the separator at `end`: "a b" with 1 gives "a" and leaves "b". With npos it takes
// everything, and the min keeps the removal within the text.
std::string_view TakeUpTo(std::string_view& text, size_t end) {
  const std::string_view taken = text.substr(0, end);
  text.remove_prefix(std::min(text.size(), taken.size() + 1));
  return taken;
}

std::optional<Line> SplitLine(std::string_view text) {
  Line line;
  for (;;) {
    // On a line of blanks the search gives npos, which the min turns into the full length. The \r
    // among the blanks lets Windows line ends pass.
    text.remove_prefix(std::min(text.size(), text.find_first_not_of(kBlanks)));
    if (text.empty() || text.starts_with('#')) return line;
    if (text.starts_with('"')) {
      text.remove_prefix(1);
      const size_t end = text.find('"');
      if (end == std::string_view::npos) return std::nullopt;
      line.values.push_back(PolicyValue::Text(std::string(TakeUpTo(text, end))));
      continue;
    }
    const std::string_view word = TakeUpTo(text, text.find_first_of(kBlanks));
    const char* const end = word.data() + word.size();
    int number = 0;
    // Only a word that is a number to its last character counts as one. An OID such as 1.3.6 stops
    // at the first dot and stays a word.
    if (std::from_chars(word.data(), end, number).ptr == end) {
      line.values.push_back(PolicyValue::Int(number));
    } else {
      line.words.push_back(word);
    }
  }
}

// `kind` is what follows the OID. None keeps the value as given, `date 3` becomes the text of the
// day three days ago, and `table 2` an empty table of two columns.
std::optional<PolicyValue> MakeValue(std::span<const std::string_view> kind,
                                     const PolicyValue& given) {
  if (kind.empty()) return given;
  if (kind.size() > 1 || given.type != QVP_TYPE_INT) return std::nullopt;
  if (kind[0] == "date") return PolicyValue::Text(DateDaysAgo(given.number).GetString());
  if (kind[0] == "time") return PolicyValue::Int(TimeDaysAgo(given.number));
  if (kind[0] != "table" || given.number < 1) return std::nullopt;
  return PolicyValue::Table(static_cast<uint32_t>(given.number));
}

// AddLine has already turned away lines without values, so values[0] exists. After `table 2` a row
// needs exactly two values. In `restriction 2 "a"` the 2 is the restriction word and "a" the only
// choice.
bool AddDetail(PolicyEntry& entry, const Line& line) {
  const std::string_view detail = line.words.size() == 1 ? line.words[0] : "";
  if (detail == "row" && line.values.size() == entry.value.columns) {
    entry.value.rows.push_back(line.values);
  } else if (detail == "restriction" && line.values[0].type == QVP_TYPE_INT) {
    entry.restriction = PolicyRestriction{static_cast<uint32_t>(line.values[0].number),
                                          {line.values.begin() + 1, line.values.end()}};
  } else {
    return false;
  }
  return true;
}

bool AddLine(std::vector<PolicyEntry>& entries, const Line& line) {
  // Blank lines and comments have neither words nor values and are accepted; having just one of
  // the two is an error.
  if (line.words.empty() || line.values.empty()) return line.words.empty() && line.values.empty();
  // A first word that is no OID must be a detail, which needs an entry above it.
  if (!ParseOid(line.words[0])) return !entries.empty() && AddDetail(entries.back(), line);
  const auto value = MakeValue(std::span(line.words).subspan(1), line.values[0]);
  if (!value || line.values.size() > 1) return false;
  entries.push_back({std::string(line.words[0]), *value, std::nullopt});
  return true;
}

}  // namespace

std::optional<std::vector<PolicyEntry>> ParsePolicyFile(std::string_view text) {
  std::vector<PolicyEntry> entries;
  // Blank lines and comments count too, so the number agrees with what an editor shows.
  for (int number = 1; !text.empty(); ++number) {
    const std::optional<Line> line = SplitLine(TakeUpTo(text, text.find('\n')));
    if (!line || !AddLine(entries, *line)) {
      DebugLine(Format("Line %d of the policy file is faulty.", number));
      return std::nullopt;
    }
  }
  return entries;
}

CString DateDaysAgo(int days) {
  const std::time_t time = TimeDaysAgo(days);
  const std::tm* date = std::localtime(&time);
  // An empty text stands for a time that cannot be converted.
  if (date == nullptr) return {};
  return Format("%04d-%02d-%02d", date->tm_year + kFirstYear, date->tm_mon + 1, date->tm_mday);
}

}  // namespace standin

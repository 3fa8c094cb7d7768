/*
 * Turns the check state, image and texts of a cell into a key, and compares two such keys for the
 * sorting of the list. The costly work, parsing dates and numbers, is done once when a key is
 * made, so that the many comparisons of a sort only read finished values. A comparison takes the
 * first kind of value that fits both keys: check state, date, image, number, text, and last the
 * text that breaks ties. The maker collects the locale's date words when it is constructed, so one
 * maker should serve many keys.
 */
#include "qvavmod/gui/report_list_order.h"

#include <algorithm>
#include <compare>
#include <cstdlib>
#include <tuple>

#include <oleauto.h>

#include "framework/multibyte.h"

namespace {

constexpr std::string_view kDigits = "0123456789";

// A time without a date gets the day that variant dates count from.
constexpr SYSTEMTIME kNoDate = {1899, 12, 0, 30, 0, 0, 0, 0};
constexpr int kDayAfterAnyMonth = 32;

// The system reads these in every locale.
constexpr const char* kEnglishDateWords =
    "january february march april may june july august september october november december "
    "monday tuesday wednesday thursday friday saturday sunday am pm";

template <typename Value>
int Order(const Value& first, const Value& second) {
  const auto order = first <=> second;
  if (std::is_eq(order)) return 0;
  return std::is_lt(order) ? -1 : 1;
}

CString ReadLocale(LCTYPE type) {
  constexpr int kLongestText = 80;
  char text[kLongestText] = {};
  GetLocaleInfoA(LOCALE_USER_DEFAULT, type, text, kLongestText);
  return text;
}

// "12 files" gives 12 and "-7 items" gives -7. A text that does not begin with a number gives 0,
// which the comparison takes as no number, so a real 0 is compared as text.
int64_t LeadingNumber(const CString& text) {
  constexpr int kDecimal = 10;
  const std::string_view view = text;
  const size_t start = view.find_first_not_of(" \t+-");
  if (start == std::string_view::npos || kDigits.find(view[start]) == kDigits.npos) {
    return 0;
  }
  return std::strtoll(text.GetString(), nullptr, kDecimal);
}

std::optional<SortDate> ParseDate(const CString& text) {
  std::wstring wide = ToWide(text);
  SortDate date;
  if (FAILED(VarDateFromStr(wide.data(), LOCALE_USER_DEFAULT, 0, &date.value)) ||
      VariantTimeToSystemTime(date.value, &date.parts) == FALSE) {
    return std::nullopt;
  }
  return date;
}

auto DayOf(const SYSTEMTIME& time) { return std::tuple(time.wYear, time.wMonth, time.wDay); }
auto ClockOf(const SYSTEMTIME& time) { return std::tuple(time.wHour, time.wMinute, time.wSecond); }

int CompareDates(const SortDate& first, const SortDate& second) {
  if (DayOf(first.parts) == DayOf(second.parts)) {
    return Order(ClockOf(first.parts), ClockOf(second.parts));
  }
  if (DayOf(first.parts) == DayOf(kNoDate) || DayOf(second.parts) == DayOf(kNoDate)) {
    // A time alone is put behind a date. Against the 5th it gives 32 - 5 = 27, and with the two
    // exchanged 5 - 32 = -27. No day reaches 32, so the sign does not depend on the day.
    return first.parts.wYear == kNoDate.wYear ? kDayAfterAnyMonth - second.parts.wDay
                                              : first.parts.wDay - kDayAfterAnyMonth;
  }
  return static_cast<int>(first.value - second.value);
}

int CompareAscending(const SortKey& first, const SortKey& second) {
  // True as soon as either cell has a box. Then only the states count, and two checked cells are
  // equal whatever their texts are.
  if (first.checkState != ReportCell::kNoCheckBox || second.checkState != first.checkState) {
    return Order(first.checkState, second.checkState);
  }
  if (first.date && second.date) return CompareDates(*first.date, *second.date);
  const bool hasImage = first.image != ReportCell::kNoImage || second.image != ReportCell::kNoImage;
  if (hasImage && first.lowerText.IsEmpty() && second.lowerText.IsEmpty()) {
    return Order(first.image, second.image);
  }
  // "9 KB" comes before "10 KB" here, while as texts the "1" would come first.
  if (first.number != 0 && second.number != 0) return Order(first.number, second.number);
  if (const int order = Order(first.lowerText, second.lowerText); order != 0) return order;
  if (first.tieNumber != 0 && second.tieNumber != 0) {
    return Order(first.tieNumber, second.tieNumber);
  }
  return Order(first.tieText, second.tieText);
}

}  // namespace

SortKeyMaker::SortKeyMaker()
    : dateWords(kEnglishDateWords), datesHaveDots(ReadLocale(LOCALE_SDATE).Contains('.')) {
  // The names of the days and months, long and short, lie side by side.
  for (LCTYPE type = LOCALE_SDAYNAME1; type <= LOCALE_SABBREVMONTHNAME12; ++type) {
    dateWords += ReadLocale(type);
  }
  // The formats are read for the words that stand in them, such as the "de" of a Spanish long
  // date.
  for (const LCTYPE type : {LOCALE_S1159, LOCALE_S2359, LOCALE_SLONGDATE, LOCALE_STIMEFORMAT}) {
    dateWords += ReadLocale(type);
  }
  // MayBeDate gets its text in lower case, so the words must be too.
  dateWords = dateWords.ToLower();
}

// The system takes longer to refuse a text than the list takes to insert and sort its row. So a
// text with no digit, or with a word that is no part of any date, is not offered to it.
bool SortKeyMaker::MayBeDate(const CString& lowerText) const {
  const std::string_view text = lowerText;
  if (text.find_first_of(kDigits) == std::string_view::npos) return false;
  // The system would take a version for a time of day.
  if (IsDottedNumber(text)) return datesHaveDots;

  const auto isLetter = [](char byte) { return byte >= 'a' && byte <= 'z'; };
  for (size_t offset = 0; offset < text.size();) {
    size_t end = offset;
    while (end < text.size() && isLetter(text[end])) ++end;
    // A part of a word passes too, as "sept" does in "september". That does no harm, since
    // ParseDate has the last word.
    if (end > offset && !dateWords.Contains(text.substr(offset, end - offset))) return false;
    // A character of several bytes is skipped whole, so that its second byte is not taken for a
    // letter.
    offset = end + CharacterSize(text, end);
  }
  return true;
}

SortKey SortKeyMaker::Make(const ReportCell& cell, const CString& text,
                           const CString& tieText) const {
  SortKey key;
  key.checkState = cell.checkState;
  key.image = cell.image;
  key.lowerText = text.ToLower();
  if (MayBeDate(key.lowerText)) key.date = ParseDate(key.lowerText);
  // A version such as "1.2.3" gets no number, or all versions that begin with 1 would be equal.
  if (!IsDottedNumber(text)) key.number = LeadingNumber(text);
  key.tieText = tieText;
  key.tieNumber = LeadingNumber(tieText);
  return key;
}

bool IsDottedNumber(std::string_view text) {
  // "1.2.3" has the two dots that are needed, "1.5" has not and stays an ordinary number.
  return text.find_first_not_of(".0123456789") == std::string_view::npos &&
         std::ranges::count(text, '.') >= 2;
}

int CompareRows(const SortKey& first, const SortKey& second, bool ascending) {
  const int order = CompareAscending(first, second);
  // Equal rows give 0 in both directions, so a stable sort keeps their order either way.
  return ascending ? order : -order;
}

#include "qvavmod/core/policy_values.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "qvavmod/bus/messages.h"

namespace {

// The arc of the management products, whose settings are the same for every flavour.
constexpr std::string_view kManagementArc = "1.3.6.1.4.1.6627.11";
constexpr std::string_view kAntiVirusArc = OID_AV_SERVICE;

constexpr int kNobody = 0;
constexpr int kAdministrators = 1;
constexpr int kEverybody = 2;

constexpr std::string_view kDateLayout = "YYYY-MM-DD";
constexpr int kBaseYear = 1900;
constexpr int kLastMonth = 12;
constexpr int kLastDay = 31;

// The number in the places that the layout marks with `letter`; 0 when there is none.
int ReadDateField(std::string_view text, char letter) {
  const size_t first = kDateLayout.find(letter);
  std::string_view field = text.substr(first, kDateLayout.rfind(letter) - first + 1);
  while (field.starts_with(' ')) field.remove_prefix(1);
  int number = 0;
  std::from_chars(field.data(), field.data() + field.size(), number);
  return number;
}

}  // namespace

CString TextOfValue(std::span<const uint8_t> value) {
  const auto text = value.subspan(std::min(value.size(), sizeof(QvpValue)));
  return std::string(text.begin(), std::ranges::find(text, 0));
}

std::optional<CString> ReadCellText(QvpVariable table, int row, int column, size_t maxLength) {
  std::string text(maxLength + 1, '\0');
  if (QvpGetCellStringA(table, row, column, text.data(), text.size()) != 0) return std::nullopt;
  return text.c_str();
}

std::optional<int> CountRows(QvpVariable table) {
  int rows = 0;
  int columns = 0;
  if (table == 0 || QvpGetTableDimensions(table, &rows, &columns) != 0) return std::nullopt;
  return rows;
}

bool ParsePolicyDate(std::string_view text, time_t& date) {
  date = 0;
  if (text.size() < kDateLayout.size()) return false;
  const int year = ReadDateField(text, 'Y');
  const int month = ReadDateField(text, 'M');
  const int day = ReadDateField(text, 'D');
  if (year <= kBaseYear || month < 1 || month > kLastMonth || day < 1 || day > kLastDay) {
    return false;
  }
  tm fields{};
  fields.tm_year = year - kBaseYear;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  const time_t converted = mktime(&fields);
  if (converted == -1) return false;
  date = converted;
  return true;
}

bool ChangeTouches(std::string_view changedOid, const PolicyEntry& setting) {
  std::string prepared(changedOid);
  if (prepared.size() >= kAntiVirusArc.size() && !prepared.starts_with(kManagementArc)) {
    prepared.replace(0, kAntiVirusArc.size(), kAntiVirusArc);
  }
  return std::string_view(setting.oid).find(prepared) != std::string_view::npos;
}

bool RightsAllowChanges(int rights, bool isAdministrator) {
  return rights == kAdministrators ? isAdministrator : rights != kNobody;
}

bool RightsAllowExtraAction(int rights, bool isAdministrator) {
  return rights == kAdministrators ? isAdministrator : rights == kEverybody;
}

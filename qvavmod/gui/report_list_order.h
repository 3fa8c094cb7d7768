// The order of a report list's rows. What is costly is worked out once for each row, in its key.
// Any thread.
#pragma once

#include <cstdint>
#include <optional>

#include "framework/cstring.h"
#include "qvavmod/gui/report_list_ctrl.h"

struct SortDate {
  // In days, as the system's variant dates count them.
  double value = 0;
  SYSTEMTIME parts{};
};

// A row's cell in the sort column, and its text in the column that breaks ties.
struct SortKey {
  int checkState = ReportCell::kNoCheckBox;
  int image = ReportCell::kNoImage;
  CString lowerText;
  std::optional<SortDate> date;
  // 0 when the text is not sorted as a number.
  int64_t number = 0;
  CString tieText;
  int64_t tieNumber = 0;
};

// Holds what the user's locale says about dates, so make one for each sort.
class SortKeyMaker {
 public:
  SortKeyMaker();

  // `tieText` is empty when no column breaks ties.
  [[nodiscard]] SortKey Make(const ReportCell& cell, const CString& text,
                             const CString& tieText) const;

 private:
  [[nodiscard]] bool MayBeDate(const CString& lowerText) const;

  CString dateWords;
  bool datesHaveDots = false;
};

// Digits and at least two dots, and nothing else: a version or a network address.
[[nodiscard]] bool IsDottedNumber(std::string_view text);

// Negative when `first` comes first. This is no strict order (kinds of text mix, and near dates are
// equal), so it must never be given to the standard library's sorts.
[[nodiscard]] int CompareRows(const SortKey& first, const SortKey& second, bool ascending);

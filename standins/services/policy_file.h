// Reads the text that seeds the policy manager. standins/data/policy.txt describes the form.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "framework/cstring.h"
#include "standins/qvpmapi/policy_format.h"

namespace standin {

// Nothing when a line is faulty; a debugger line then names it.
[[nodiscard]] std::optional<std::vector<PolicyEntry>> ParsePolicyFile(std::string_view text);

// The local date, as policy holds it: year-month-day.
[[nodiscard]] CString DateDaysAgo(int days);

}  // namespace standin

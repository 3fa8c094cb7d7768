// Takes policy values apart and holds the rules about them. No bus, no window; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string_view>

#include "framework/cstring.h"
#include "qvavmod/core/policy_table.h"
#include "sdk/qvpmapi.h"

// The text that follows the `QvpValue` of a value or a choice, never read past the end.
[[nodiscard]] CString TextOfValue(std::span<const uint8_t> value);

// Nothing when the cell cannot be read, as when its text is longer than `maxLength`.
[[nodiscard]] std::optional<CString> ReadCellText(QvpVariable table, int row, int column,
                                                  size_t maxLength);

// Nothing for a variable that holds no table.
[[nodiscard]] std::optional<int> CountRows(QvpVariable table);

// "2005-03-17", with any separators and anything after it, as the start of that day in local
// standard time. On failure `date` is 0.
bool ParsePolicyDate(std::string_view text, time_t& date);

// Whether a change at or below `changedOid` concerns the setting, in whichever product's arc it
// was made.
[[nodiscard]] bool ChangeTouches(std::string_view changedOid, const PolicyEntry& setting);

// What a value of `Policy::kConsoleRights` or `Policy::kRemoteRights` means for a user.
[[nodiscard]] bool RightsAllowChanges(int rights, bool isAdministrator);

// What a value of `Policy::kExtraActionRights` means for a user.
[[nodiscard]] bool RightsAllowExtraAction(int rights, bool isAdministrator);

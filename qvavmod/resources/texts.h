// The application object's texts, for code that needs no more of it. Any thread.
#pragma once

#include "framework/cstring.h"
#include "framework/format.h"
#include "qvavmod/resources/text_ids.h"

[[nodiscard]] CString LoadText(Text id);

template <typename... Arguments>
[[nodiscard]] CString FormatText(Text id, const Arguments&... arguments) {
  return Format(LoadText(id), arguments...);
}

// Such as "ENG"; empty while no language is registered.
[[nodiscard]] CString GetUiLanguageName();

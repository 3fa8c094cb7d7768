// The fonts, character sets and code pages that suit a language. Any thread.
#pragma once

#include "framework/cstring.h"
#include "framework/win32.h"

constexpr const char* kDialogFontFace = "MS Shell Dlg";

[[nodiscard]] bool FontExists(const CString& face);

// The first that is installed of MS PGothic and Arial, else `kDialogFontFace`.
[[nodiscard]] CString ChooseDialogFont();

[[nodiscard]] bool IsJapaneseUiFontPresent();

// `language` is a code such as "ENG", in any case.
[[nodiscard]] BYTE CharsetForLanguage(const CString& language);
[[nodiscard]] BYTE GetCharsetForUILanguage();

// 0, the system's code page, for a code that is not three characters long.
[[nodiscard]] UINT CodePageForLanguage(const CString& language);

// A text that is not valid UTF-8 comes back unchanged.
[[nodiscard]] CString ConvertUtf8ToAnsi(const CString& text, const CString& language);

#include "qvavmod/system/fonts.h"

#include <string>

#include "framework/gdi.h"
#include "framework/library.h"
#include "framework/multibyte.h"
#include "qvavmod/resources/texts.h"

namespace {

// "MS PGothic" as a Japanese system spells it, in Shift-JIS.
constexpr char kJapaneseDialogFace[] =
    "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E";
constexpr int kLanguageCodeLength = 3;

struct Script {
  const char* language;
  UINT codePage;
  BYTE charset;
};

constexpr Script kWesternScript{"eng", 1252, DEFAULT_CHARSET};
constexpr Script kScripts[] = {
    {"jpn", 932, SHIFTJIS_CHARSET},    {"kor", 949, DEFAULT_CHARSET},
    {"cht", 950, CHINESEBIG5_CHARSET}, {"zhh", 950, DEFAULT_CHARSET},
    {"chs", 950, DEFAULT_CHARSET},     {"csy", 1250, EASTEUROPE_CHARSET},
    {"hun", 1250, EASTEUROPE_CHARSET}, {"plk", 1250, EASTEUROPE_CHARSET},
    {"slv", 1250, EASTEUROPE_CHARSET}, {"ell", 1253, GREEK_CHARSET},
    {"trk", 1254, TURKISH_CHARSET},
};

const Script& ScriptOf(const CString& language) {
  for (const Script& script : kScripts) {
    if (language.EqualsNoCase(script.language)) return script;
  }
  return kWesternScript;
}

int CALLBACK FontFoundProc(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

}  // namespace

bool FontExists(const CString& face) {
  LOGFONTA wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  // An empty name would list every font.
  if (face.IsEmpty() || !CopyText(wanted.lfFaceName, sizeof wanted.lfFaceName, face)) return false;

  bool found = false;
  EnumFontFamiliesExA(CClientDC(nullptr), &wanted, FontFoundProc, reinterpret_cast<LPARAM>(&found),
                      0);
  return found;
}

CString ChooseDialogFont() {
  for (const char* face : {kJapaneseDialogFace, "Arial"}) {
    if (FontExists(face)) return face;
  }
  return kDialogFontFace;
}

bool IsJapaneseUiFontPresent() {
  auto* getUiLanguage = FindFunction<decltype(GetUserDefaultUILanguage)>(
      GetModuleHandleA("kernel32.dll"), "GetUserDefaultUILanguage");
  return GetModuleHandleA("COMCTL32.DLL") != nullptr && getUiLanguage != nullptr &&
         PRIMARYLANGID(getUiLanguage()) == LANG_JAPANESE && FontExists("MS UI Gothic");
}

BYTE CharsetForLanguage(const CString& language) { return ScriptOf(language).charset; }

BYTE GetCharsetForUILanguage() { return CharsetForLanguage(GetUiLanguageName()); }

UINT CodePageForLanguage(const CString& language) {
  return language.GetLength() == kLanguageCodeLength ? ScriptOf(language).codePage : CP_ACP;
}

CString ConvertUtf8ToAnsi(const CString& text, const CString& language) {
  std::wstring wide(text.GetLength() + 1, L'\0');
  const int wideLength = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.GetString(),
                                             text.GetLength(), wide.data(), text.GetLength() + 1);
  if (wideLength == 0) return text;

  const auto convert = [&](char* buffer, int size) {
    return WideCharToMultiByte(CodePageForLanguage(language), 0, wide.data(), wideLength, buffer,
                               size, nullptr, nullptr);
  };
  const int size = convert(nullptr, 0);
  std::string converted(size, '\0');
  if (size == 0 || convert(converted.data(), size) != size) return text;
  return converted;
}

// The maker's web pages. Their addresses are set here, apart from those that are localised texts.
// Any thread.
#pragma once

#include "framework/cstring.h"

// For when policy names no update server.
constexpr const char* kDefaultUpdateUrl = "http://update.quorvane.example/updates/";

struct LanguagePage {
  const char* language;
  const char* url;
};

constexpr LanguagePage kSampleSubmissionPages[] = {
    {"DEU", "https://support.quorvane.example/ger/home/virusproblem/sample/"},
    {"SVE", "https://support.quorvane.example/swe/home/virusproblem/sample/"},
    {"FRA", "https://support.quorvane.example/fra/home/virusproblem/sample/"},
    {"FIN", "https://support.quorvane.example/fin/home/virusproblem/sample/"},
    {"ITA", "https://support.quorvane.example/ita/home/virusproblem/sample/"},
};
constexpr const char* kDefaultSampleSubmissionUrl =
    "https://support.quorvane.example/enu/home/virusproblem/sample/";

// `language` is a name as from `GetUiLanguageName`, in any case.
[[nodiscard]] CString GetSampleSubmissionUrl(const CString& language);

// The page that describes a threat. A "*" at the end of the name is left out, and no name can
// change which page is opened.
[[nodiscard]] CString BuildDescriptionUrl(const CString& threatName);
// The same in two steps, for many names.
[[nodiscard]] CString LoadDescriptionUrlFormat();
[[nodiscard]] CString BuildDescriptionUrl(const CString& threatName, const CString& format);

#include "qvavmod/system/web_addresses.h"

#include <string_view>

#include "qvavmod/resources/texts.h"
#include "qvavmod/system/shell.h"

CString GetSampleSubmissionUrl(const CString& language) {
  for (const LanguagePage& page : kSampleSubmissionPages) {
    if (language.EqualsNoCase(page.language)) return page.url;
  }
  return kDefaultSampleSubmissionUrl;
}

CString BuildDescriptionUrl(const CString& threatName) {
  return BuildDescriptionUrl(threatName, LoadDescriptionUrlFormat());
}

CString LoadDescriptionUrlFormat() {
  return LoadText(Text::DescriptionUrlBase) + LoadText(Text::DescriptionUrlQuery);
}

CString BuildDescriptionUrl(const CString& threatName, const CString& format) {
  std::string_view name = threatName;
  if (threatName.EndsWith('*')) name.remove_suffix(1);
  return Format(format, PercentEncode(name));
}

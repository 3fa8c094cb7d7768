#include "qvavmod/system/web_addresses.h"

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
  const CString name =
      threatName.EndsWith('*') ? threatName.Left(threatName.GetLength() - 1) : threatName;
  return Format(format, PercentEncode(name));
}

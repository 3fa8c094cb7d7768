/*
 * Builds the addresses of the sample submission page for a language, with a default for unlisted
 * ones, and of a threat's description.
 */
#include "qvavmod/gui/web_addresses.h"

#include "qvavmod/gui/shell.h"
#include "qvavmod/texts.h"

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
  // Drops one trailing asterisk. The encoded name goes in as an argument, so its percent signs are
  // not read as part of the format.
  const CString name =
      threatName.EndsWith('*') ? threatName.Left(threatName.GetLength() - 1) : threatName;
  return Format(format, PercentEncode(name));
}

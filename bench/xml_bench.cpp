#include <doctest/doctest.h>

#include "framework/format.h"
#include "qvavmod/system/xml_document.h"
#include "tests/support/ratio.h"

namespace {

double TimeParsing(int families) {
  constexpr int kRuns = 15;
  CString text = "<FAMILIES>\r\n";
  for (int family = 0; family < families; ++family) {
    text += Format(
        "<FAMILY name=\"Family %05d\"><!-- seen --><BUNDLEDWITH>A &amp; "
        "B</BUNDLEDWITH></FAMILY>\r\n",
        family);
  }
  text += "</FAMILIES>";
  return test::BestSeconds([&] { CHECK(CXmlDocument().SetDocumentText(text)); }, kRuns);
}

}  // namespace

TEST_CASE("xml: parsing") {
  constexpr int kFamilies = 5'000;
  test::ReportRatio("xml: ten times the text", TimeParsing(10 * kFamilies) / TimeParsing(kFamilies),
                    test::Better::Lower, 12, 10.5);
}

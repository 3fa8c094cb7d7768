/*
 * Builds the title from a text resource and the registry's version string, and splits a version
 * text at its second dot.
 */
#include "qvavmod/core/product_title.h"

#include "qvavmod/resources/texts.h"
#include "qvavmod/system/registry.h"
#include "qvavmod/system/registry_keys.h"

namespace {

constexpr char kBuiltInProductName[] = "Quorvane Anti-Virus";

}  // namespace

CString GetAVVersionString() {
  char version[MAX_PATH];
  RegReadString(HKEY_LOCAL_MACHINE, regkey::kAntiVirus, regvalue::kCurrentVersion, version,
                sizeof version);
  return version;
}

CString DescribeBuild(const CString& version) {
  const int firstDot = version.Find('.');
  if (firstDot == CString::kNotFound) return {};
  const int secondDot = version.Find('.', firstDot + 1);
  if (secondDot == CString::kNotFound) return {};
  // In "6.13.90" the dots are at 1 and 4, so `Left(4)` gives "6.13" and `Mid(5)` gives "90"; any
  // further dots stay in the build part.
  return version.Left(secondDot) + " build " + version.Mid(secondDot + 1);
}

CString GetStartingTitle() {
  const CString name = LoadText(Text::ProductName);
  return (name.IsEmpty() ? kBuiltInProductName : name) + " " + GetAVVersionString();
}

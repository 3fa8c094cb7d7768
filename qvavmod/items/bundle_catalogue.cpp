/*
 * Reads the catalogue file of one folder into a map from family to programs, and looks families up
 * in it. Both sides put the name in lower case, which is what makes the lookup ignore case.
 */
#include "qvavmod/items/bundle_catalogue.h"

#include "qvavmod/system/installation.h"
#include "qvavmod/system/xml_document.h"

namespace {

constexpr char kCatalogueFile[] = "bundle.xml";

CString GetCataloguePath(CatalogueFolder folder) {
  return folder == CatalogueFolder::Gui ? GetGUIFilePath(kCatalogueFile)
                                        : GetAntiSpywareFilePath(kCatalogueFile);
}

CString JoinProgramsOfFamily(CXmlDocument& document) {
  CString programs;
  while (document.FindNextChildElement("BUNDLEDWITH")) {
    if (!programs.IsEmpty()) programs += ", ";
    programs += document.GetChildText();
  }
  return programs;
}

}  // namespace

bool LoadBundleCatalogue(BundleMap& bundleMap, CatalogueFolder folder) {
  bundleMap.clear();
  CXmlDocument document;
  if (!document.LoadFile(GetCataloguePath(folder)) || !document.FindNextElement("FAMILIES")) {
    return false;
  }
  while (document.FindNextChildElement("FAMILY")) {
    // The attribute belongs to the current child, so it is read before EnterElement moves the
    // position into that child.
    const CString name = document.GetChildAttribute("name");
    const CString programs = document.EnterElement() ? JoinProgramsOfFamily(document) : CString();
    // A failure here leaves the families read so far in the map.
    if (!document.LeaveElement()) return false;
    // Of two families whose names differ only in case, the first is kept.
    bundleMap.try_emplace(name.ToLower(), programs);
  }
  return true;
}

std::optional<CString> FindBundledPrograms(const BundleMap& bundleMap, const CString& family) {
  const auto found = bundleMap.find(family.ToLower());
  // A listed family without programs gives an empty text, not nullopt.
  if (found == bundleMap.end()) return std::nullopt;
  return found->second;
}

/*
 * Checks how names of malware types turn into texts, and how bundle catalogues, XML files that
 * list programs by family, are read into a map. A fixture points two installation directories in a
 * private registry at one temporary folder, and the loader finds its file through them. Loading
 * writes the anti-spyware file and then reads it into the fixture's map, which outlives each load,
 * so that old entries can be seen to vanish.
 */
#include <string>

#include <doctest/doctest.h>

#include "qvavmod/items/bundle_catalogue.h"
#include "qvavmod/items/malware_types.h"
#include "qvavmod/resources/texts.h"
#include "qvavmod/system/installation.h"
#include "qvavmod/system/registry_keys.h"
#include "tests/support/english_texts.h"
#include "tests/support/printing.h"
#include "tests/support/private_registry.h"
#include "tests/support/sample_texts.h"
#include "tests/support/temp_folder.h"

namespace {

struct Catalogue {
  Catalogue() {
    // One directory ends in a backslash and the other does not; the loader has to build a right
    // path from both.
    registry.SetText(regkey::kAntiSpyware, regvalue::kInstallationDirectory, folder.PathOf("as\\"));
    registry.SetText(regkey::kGui, regvalue::kInstallationDirectory, folder.PathOf("gui"));
  }

  bool Load(std::string_view contents) {
    folder.AddFile("as\\bundle.xml", contents);
    return LoadBundleCatalogue(map, CatalogueFolder::AntiSpyware);
  }

  test::PrivateRegistry registry;
  test::TempFolder folder;
  BundleMap map;
};

}  // namespace

TEST_CASE("malware types are named and described") {
  test::UseEnglishTexts();
  // Trojan wins over the Worm before it, and case counts: "trojan.WORM" matches neither word and
  // falls back to the plain virus.
  CHECK(VirusTypeName("Worm.Trojan.A") == Text::TypeTrojan);
  CHECK(VirusTypeName("Email-Worm.B") == Text::TypeVirusWorm);
  CHECK(VirusTypeName("trojan.WORM") == Text::TypeVirus);

  CHECK(FindSpywareTypeName("Data Miner") == Text::TypeDataMiner);
  CHECK_FALSE(FindSpywareTypeName("Dialer"));

  TypeTextMap map{{"toolbar", "stale"}};
  CHECK(FillTypeNameMap(map));
  CHECK(DescribeSpywareType(map, "Dialer") == LoadText(Text::AboutDialer));
  CHECK(DescribeSpywareType(map, "toolbar") == LoadText(Text::AboutSpyware));
}

TEST_CASE("the catalogue gives each family its programs") {
  Catalogue catalogue;
  REQUIRE(catalogue.Load(R"(<FAMILIES>
      <FAMILY name="Bar">
        <BUNDLEDWITH>One</BUNDLEDWITH><NOTE>no program</NOTE>
        <BUNDLEDWITH>Two &amp; Co</BUNDLEDWITH><BUNDLEDWITH>%s%n</BUNDLEDWITH>
      </FAMILY>
      <FAMILY name="BAR"><BUNDLEDWITH>Second of that name</BUNDLEDWITH></FAMILY>
      <GROUP><FAMILY name="Nested"/></GROUP>
      <FAMILY name="Alone"/>
      <FAMILY><BUNDLEDWITH>Nameless</BUNDLEDWITH></FAMILY>
    </FAMILIES>)"));
  // Names become lower case, the first of two equal names wins, and a FAMILY inside a GROUP is
  // passed over.
  CHECK(catalogue.map ==
        BundleMap{{"bar", "One, Two & Co, %s%n"}, {"alone", ""}, {"", "Nameless"}});
  // An empty text means a known family without programs, no value an unknown family. The lookup
  // ignores case.
  CHECK(FindBundledPrograms(catalogue.map, "ALONE") == CString());
  CHECK_FALSE(FindBundledPrograms(catalogue.map, "Nested"));
}

TEST_CASE("each catalogue comes from its own folder and from nowhere else") {
  Catalogue catalogue;
  REQUIRE(catalogue.Load(R"(<FAMILIES><FAMILY name="a"/></FAMILIES>)"));
  catalogue.folder.AddFile("gui\\bundle.xml", R"(<FAMILIES><FAMILY name="g"/></FAMILIES>)");
  CHECK(LoadBundleCatalogue(catalogue.map, CatalogueFolder::Gui));
  CHECK(catalogue.map == BundleMap{{"g", ""}});

  char folder[MAX_PATH];
  REQUIRE(GetAntiSpywareInstallDir(folder, sizeof folder));
  // A bundle.xml now lies in the current directory, so a loader that fell back to a relative path
  // once the registry key is gone would find it and fail the test.
  REQUIRE(SetCurrentDirectoryA(folder));
  catalogue.registry.RemoveKey(regkey::kAntiSpyware);
  CHECK_FALSE(GetAntiSpywareInstallDir(folder, sizeof folder));
  CHECK_FALSE(LoadBundleCatalogue(catalogue.map, CatalogueFolder::AntiSpyware));
  CHECK(catalogue.map.empty());
  SetCurrentDirectoryA("\\");
}

TEST_CASE("a hostile catalogue is refused whole, or read without harm") {
  constexpr int kMany = 100'000;
  const std::string family = R"(<FAMILY name="a"><BUNDLEDWITH>One</BUNDLEDWITH></FAMILY>)";
  const std::string refused[] = {
      "",
      "<OTHER>" + family + "</OTHER>",
      "<FAMILIES>" + family,
      "<FAMILIES>" + family + R"(<FAMILY name="b></FAMILIES>)",
      "<FAMILIES>" + family + '\0' + "</FAMILIES>",
      "<FAMILIES>" + test::Repeated("<FAMILY>", kMany),
  };
  Catalogue catalogue;
  for (const std::string& contents : refused) {
    CAPTURE(contents.substr(0, 100));
    // A refused load must also empty the map.
    catalogue.map = {{"stale", ""}};
    CHECK_FALSE(catalogue.Load(contents));
    CHECK(catalogue.map.empty());
  }

  REQUIRE(catalogue.Load(R"(<!DOCTYPE FAMILIES [<!ENTITY x SYSTEM "bundle.xml">]><FAMILIES>)"
                         R"(<FAMILY name="entity"><BUNDLEDWITH>&x;</BUNDLEDWITH></FAMILY>)"
                         R"(<FAMILY name="wide">)" +
                         test::Repeated("<BUNDLEDWITH>p</BUNDLEDWITH>", kMany) +
                         "</FAMILY></FAMILIES>"));
  // The entity stays as text instead of pulling in a file.
  CHECK(catalogue.map["entity"] == "&x;");
  // 100,000 letters and 99,999 separators of two characters make 299,998.
  CHECK(catalogue.map["wide"].GetLength() == 3 * kMany - 2);
}

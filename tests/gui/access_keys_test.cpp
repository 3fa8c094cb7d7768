#include "qvavmod/gui/access_keys.h"

#include <doctest/doctest.h>

#include <vector>

#include "tests/support/printing.h"

namespace {

std::vector<CString> WithKeys(std::vector<CString> texts) {
  AddAccessKeys(texts);
  return texts;
}

}  // namespace

TEST_CASE("access keys: each entry gets a letter of its own, and a given one stays") {
  const struct {
    std::vector<CString> texts;
    std::vector<CString> keyed;
  } cases[] = {
      {{"Delete", "Disinfect", "Rename", "None", "De&tails..."},
       {"&Delete", "D&isinfect", "&Rename", "&None", "De&tails..."}},
      // A given key is taken before any is chosen, and in either case.
      {{"delete", "&Disinfect"}, {"d&elete", "&Disinfect"}},
      // An ampersand of the text is no key, and no key either.
      {{"Virus && Spyware", "Spyware"}, {"&Virus && Spyware", "&Spyware"}},
      {{"Ab", "ba", "AB", "..."}, {"&Ab", "&ba", "AB", "..."}},
  };
  for (const auto& each : cases) {
    CAPTURE(&each - cases);
    CHECK(WithKeys(each.texts) == each.keyed);
  }
}

TEST_CASE("access keys: without the marker a label shows the text as the menu does") {
  CHECK(WithoutAccessKey("Scan for &spyware") == "Scan for spyware");
  CHECK(WithoutAccessKey("Virus && &Spyware &") == "Virus & Spyware ");
  CHECK(WithoutAccessKey("No key") == "No key");
}

// In code page 932 the second byte of U+30A2 is "A", and that of U+30C6 is "e".
TEST_CASE("access keys: the second byte of a character is never one (in ja_JP)") {
  CHECK(WithKeys({"\x83\x41\x83\x65x"}) == std::vector<CString>{"\x83\x41\x83\x65&x"});
  CHECK(WithKeys({"\x83\x41"}) == std::vector<CString>{"\x83\x41"});
  CHECK(WithoutAccessKey("\x83\x41&x") == "\x83\x41x");
}

// For its lifetime, spoils what the module reads by itself: the language texts, bundle.xml and,
// when told to, the policy manager's answers, and counts what the module has taken of each. One at
// a time, on the test's own thread.
#pragma once

#include <cstdint>
#include <string>

#include "tests/support/import_patch.h"
#include "tests/support/product.h"

namespace test {

// Spoilt inputs that reached the module.
struct SpoiltReads {
  uint32_t answers = 0;
  uint32_t texts = 0;
  uint32_t catalogues = 0;
};

class HostileSettings {
 public:
  // `module` must stay loaded for as long as the settings live.
  HostileSettings(Product& product, HMODULE module, uint32_t seed);
  HostileSettings(const HostileSettings&) = delete;
  HostileSettings& operator=(const HostileSettings&) = delete;
  ~HostileSettings();

  void SpoilPolicy() const;
  // Writes another spoilt bundle.xml.
  void SpoilCatalogue() const;

  // Since these settings were made, on any thread.
  [[nodiscard]] static SpoiltReads Reads();

 private:
  Product& product;
  const CString cataloguePath;
  const std::string catalogue;
  const ImportPatch texts;
  const ImportPatch catalogueReads;
};

}  // namespace test

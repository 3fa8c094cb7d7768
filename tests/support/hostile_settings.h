// For its lifetime, spoils what the module reads by itself: the language texts, bundle.xml and,
// when told to, the policy manager's answers. One at a time, on the test's own thread.
#pragma once

#include <cstdint>
#include <string>

#include "tests/support/import_patch.h"
#include "tests/support/product.h"

namespace test {

class HostileSettings {
 public:
  HostileSettings(Product& product, uint32_t seed);
  HostileSettings(const HostileSettings&) = delete;
  HostileSettings& operator=(const HostileSettings&) = delete;
  ~HostileSettings();

  void SpoilPolicy() const;
  // Writes another spoilt bundle.xml.
  void SpoilCatalogue() const;

  // In this process so far.
  [[nodiscard]] static uint32_t SpoiltAnswers();
  [[nodiscard]] static uint32_t SpoiltTexts();

 private:
  Product& product;
  const CString cataloguePath;
  const std::string catalogue;
  const ImportPatch texts;
};

}  // namespace test

// Texts for the module's code that is linked into a test program.
#pragma once

#include "framework/cstring.h"

namespace test {

// From now on `LoadText` gives the English texts. It needs no registry value.
void UseEnglishTexts();

// For a scope, the English texts under another language's name, such as "JPN".
class [[nodiscard]] ScopedLanguage {
 public:
  explicit ScopedLanguage(const CString& name);
  ScopedLanguage(const ScopedLanguage&) = delete;
  ScopedLanguage& operator=(const ScopedLanguage&) = delete;
  ~ScopedLanguage() { UseEnglishTexts(); }
};

}  // namespace test

// The module's application object: it holds the language, the plug-in object and the UI thread.
// There is one, made when the library is loaded. Any thread may ask it for texts.
#pragma once

#include <cstdint>

#include "framework/application.h"
#include "framework/cstring.h"
#include "framework/sync.h"
#include "qvavmod/resources/text_ids.h"

class CQvavmodApp : public CWinApp {
 public:
  [[nodiscard]] static CQvavmodApp& GetInstance();

  // Empty when no language module has the text.
  [[nodiscard]] CString LoadLocalizedString(Text id) const;

  // Registers the language that the policy at `languageOid` names, or else "ENG". An earlier
  // registration stays when that fails. True when there is a language afterwards.
  bool RegisterLanguage(uint32_t busModuleHandle, const char* languageOid);
  [[nodiscard]] CString GetLanguageName() const;
  [[nodiscard]] uint32_t GetLanguageHandle() const;

 protected:
  void ShowHelp() override;

 private:
  mutable CCriticalSection languageLock;
  CString languageName;
  uint32_t languageHandle = 0;
};

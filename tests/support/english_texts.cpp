#include "tests/support/english_texts.h"

#include <doctest/doctest.h>

#include "framework/path.h"
#include "qvavmod/core/application.h"

namespace test {
namespace {

CString GetResourceFolder() { return JoinPath(FolderOf(GetModulePath(nullptr)), "QVAVURES"); }

}  // namespace

void UseEnglishTexts() {
  CHECK(CQvavmodApp::GetInstance().SelectLanguage(GetResourceFolder(), "ENG"));
}

ScopedLanguage::ScopedLanguage(const CString& name) {
  // A registered language module stays open, so its copy cannot be removed again.
  char temporaryFolder[MAX_PATH];
  REQUIRE(GetTempPathA(MAX_PATH, temporaryFolder) != 0);
  CopyFileA(JoinPath(GetResourceFolder(), "qvavmod.eng").GetString(),
            JoinPath(temporaryFolder, CString("qvavmod.") + name).GetString(), FALSE);
  REQUIRE(CQvavmodApp::GetInstance().SelectLanguage(temporaryFolder, name));
}

}  // namespace test

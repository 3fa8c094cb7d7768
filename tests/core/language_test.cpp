// The application object keeps its language for the process, and each case has a process of its
// own.
#include <string>

#include <doctest/doctest.h>

#include "qvavmod/bus/qvpm_client.h"
#include "qvavmod/core/application.h"
#include "qvavmod/resources/texts.h"
#include "qvavmod/system/resource_handler.h"
#include "standins/services/installation.h"
#include "standins/services/policy_manager.h"
#include "tests/bus/bus_fixture.h"
#include "tests/support/pretence.h"
#include "tests/support/printing.h"
#include "tests/support/private_registry.h"
#include "tests/support/temp_folder.h"

namespace {

using standin::kGuiKey;
using standin::kLocalizationKey;
using standin::kProductKey;

// Gives each case an empty registry and folder of its own, while the application object is the one
// of the process.
struct Installed {
  // Every language gets a copy of the same English file, so texts cannot tell languages apart and
  // cases have to ask for the name.
  void AddLanguage(const CString& name) const {
    folder.AddFile(name, test::ReadWholeFile(test::BuiltFile("QVAVURES\\qvavmod.eng")).value());
  }
  [[nodiscard]] bool RegisterWithoutPolicy() const { return app.RegisterLanguage(0, "eng"); }

  CQvavmodApp& app = CQvavmodApp::GetInstance();
  test::PrivateRegistry registry;
  test::TempFolder folder;
};

}  // namespace

TEST_CASE_FIXTURE(Installed, "texts are empty until the product's key leads to a language") {
  CHECK_FALSE(RegisterWithoutPolicy());
  // The key now leads to a folder, but no language file lies in it yet.
  registry.SetText(kProductKey, "InstallationRootDirectory", folder.Path());
  CHECK_FALSE(RegisterWithoutPolicy());
  CHECK(LoadText(Text::ButtonOk) == "");

  AddLanguage(R"(QVGUI\QVAVURES\qvavmod.eng)");
  CHECK(RegisterWithoutPolicy());
  CHECK(GetUiLanguageName() == "ENG");
  CHECK(LoadText(Text::ButtonOk) == "OK");
  // A number with no text behind it gives an empty string even when a language is loaded.
  CHECK(LoadText(Text{9}) == "");
}

TEST_CASE_FIXTURE(Installed, "with no folder in the registry the language lies beside the host") {
  // The value creates the key without naming a folder, which is a different state from a missing
  // key, where registration fails.
  registry.SetText(kProductKey, "Other", "");
  CHECK(RegisterWithoutPolicy());
}

TEST_CASE_FIXTURE(Installed, "without the localisation loader texts are empty") {
  const test::PretendNoLibraries missing;
  // The registry is as in the case before, which succeeds, so the failure here is due to the
  // missing loader.
  registry.SetText(kProductKey, "Other", "");
  CHECK_FALSE(RegisterWithoutPolicy());
  CHECK(LoadText(Text::ButtonOk) == "");
  CHECK_FALSE(CResourceHandler::Create());
}

TEST_CASE_FIXTURE(Installed, "policy chooses the language, and a bad name leaves the earlier one") {
  const test::Client bus;
  standin::PolicyManager policy;
  REQUIRE(policy.Start());
  QvpmInitialize(bus.module);
  registry.SetText(kGuiKey, "InstallationDirectory", folder.Path());
  // Registration must succeed even when the chosen name is refused, because the earlier language
  // then serves on.
  const auto languageAfter = [&](const CString& name) {
    policy.Set(standin::policy::kLanguage, name);
    CHECK(app.RegisterLanguage(bus.module, standin::policy::kLanguage));
    CHECK(LoadText(Text::ButtonOk) == "OK");
    return GetUiLanguageName();
  };
  const CString longest = std::string(18, 'x');
  const CString outside = R"(x\..\..\planted)";
  // Names of 18 and 19 characters both get a file, so the refusal of the longer one is due to its
  // length.
  for (const CString& name : {CString("eng"), CString("fin"), longest, longest + "x"}) {
    AddLanguage(CString("QVAVURES\\qvavmod.") + name);
  }
  // The outside name would resolve to this file: x\.. leads back to QVAVURES and the next step to
  // the folder above. Since it exists, only a check of the name can keep it out.
  AddLanguage("planted");

  // DEU has no file. At first that leads to ENG, but once FIN is loaded the same name leaves FIN
  // in place.
  CHECK(languageAfter("DEU") == "ENG");
  CHECK(languageAfter("FIN") == "FIN");
  CHECK(languageAfter("DEU") == "FIN");
  CHECK(languageAfter(outside) == "FIN");
  CHECK(languageAfter(longest + "x") == "FIN");
  CHECK(languageAfter(longest) == longest);

  // Two further changes of language must keep the handle, so that a holder of it need not ask
  // again.
  const uint32_t handle = app.GetLanguageHandle();
  languageAfter("FIN");
  languageAfter(longest);
  CHECK(app.GetLanguageHandle() == handle);
}

TEST_CASE_FIXTURE(Installed, "the module's resource path is published when it differs") {
  registry.SetText(kGuiKey, "InstallationDirectory", "C:\\gui");
  registry.SetText(kLocalizationKey, "qvavmod", "C:\\GUI\\QVAVMOD");
  app.CreatePlugin();
  // No language lies under C:\gui, so registration fails, but the path is compared all the same.
  // It differs in case only and is left as it was.
  CHECK_FALSE(RegisterWithoutPolicy());
  CHECK(registry.GetText(kLocalizationKey, "qvavmod") == "C:\\GUI\\QVAVMOD");

  registry.SetText(kLocalizationKey, "qvavmod", "C:\\old\\qvavmod");
  CHECK_FALSE(RegisterWithoutPolicy());
  std::string expected = "C:\\gui\\qvavmod";
  // The value is written at the full MAX_PATH length: 14 characters of path, then zero bytes up to
  // 260.
  expected.resize(MAX_PATH);
  CHECK(registry.GetBytes(kLocalizationKey, "qvavmod") == expected);
  CHECK(app.DestroyPlugin());
}

// The module's application object: it holds the language, the plug-in object and the UI thread.
// There is one, made when the library is loaded. Any thread may ask it for texts.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <utility>

#include "framework/application.h"
#include "framework/cstring.h"
#include "framework/diagnostics.h"
#include "framework/sync.h"
#include "qvavmod/resources/text_ids.h"

class CPropertyDialogThread;
class QVMPropertiesDialog;

class CQvavmodApp : public CWinApp {
 public:
  [[nodiscard]] static CQvavmodApp& GetInstance();

  // Empty when no language module has the text.
  [[nodiscard]] CString LoadLocalizedString(Text id) const;

  // Registers the language that the policy at `languageOid` names, or else "ENG". An earlier
  // registration stays when that fails. True when there is a language afterwards.
  bool RegisterLanguage(uint32_t busModuleHandle, const char* languageOid);
  // Makes that language of the resource folder the current one, when it can be registered.
  bool SelectLanguage(const CString& folder, const CString& name);
  [[nodiscard]] CString GetLanguageName() const;
  [[nodiscard]] uint32_t GetLanguageHandle() const;

  // The plug-in object and the UI thread (application_plugin.cpp).

  // Null while there is none. It outlives every page, dialog and thread of the module.
  [[nodiscard]] QVMPropertiesDialog* GetPlugin() const { return plugin; }
  [[nodiscard]] CPropertyDialogThread* GetUiThread() const { return uiThread; }
  [[nodiscard]] bool IsDialogThreadAlive() const;

  // Console thread. Makes the object and starts nothing.
  QVMPropertiesDialog& CreatePlugin();
  // Console thread. Shuts down and deletes the object; false when it had to stay, since
  // one of its threads has not ended or a call is still inside `UsePlugin`.
  bool DestroyPlugin();

  // From `CreatePlugin` until shut-down begins.
  [[nodiscard]] bool IsPluginRunning() const { return pluginRunning; }

  // For calls from outside: gives `work` the running object, or null, and keeps it from being
  // deleted meanwhile. The console may shut down on another thread, or under one of our waits.
  template <typename Work>
  void UsePlugin(Work work) {
    ++pluginUsers;
    RunGuarded([&] { work(pluginRunning ? GetPlugin() : nullptr); });
    --pluginUsers;
  }
  // Start-up thread.
  [[nodiscard]] bool StartUiThread();
  void OnPluginUnload() {}

 protected:
  [[nodiscard]] const MessageMap& GetMessageMap() const override;
  void ShowHelp() override;

 private:
  mutable CCriticalSection languageLock;
  CString languageName;
  uint32_t languageHandle = 0;
  // By folder and name. Other threads may still be reading from an earlier one, so none is ever
  // given back; each is made only once instead.
  std::map<std::pair<CString, CString>, uint32_t> registeredLanguages;

  // Owned, but deleted by `DestroyPlugin` alone. When the host exits without it, their threads
  // were ended in mid-stride, and no destructor may wait for them.
  std::atomic<QVMPropertiesDialog*> plugin = nullptr;
  std::atomic<CPropertyDialogThread*> uiThread = nullptr;

  std::atomic<bool> pluginRunning = false;
  std::atomic<int> pluginUsers = 0;
};

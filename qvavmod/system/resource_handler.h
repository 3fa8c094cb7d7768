// One resource module, registered with the localisation loader, and its texts and icons by id.
// It belongs to the thread of the dialog that owns it. Failures show nothing to the user.
#pragma once

#include <memory>
#include <vector>

#include "framework/cstring.h"
#include "framework/format.h"
#include "framework/win32.h"
#include "sdk/qvlapi.h"

class CDialog;
class Window;

class CResourceHandler {
 public:
  static constexpr char kOwnModule[] = "qvavmod";
  // The language that stands for a module's own library.
  static constexpr char kLibraryLanguage[] = "dll";

  // A handler for the module's library; null when that cannot be registered.
  [[nodiscard]] static std::unique_ptr<CResourceHandler> Create(const CString& module = kOwnModule);

  CResourceHandler();
  CResourceHandler(const CString& module, const CString& newLanguage, const CString& path);
  CResourceHandler(const CResourceHandler&) = delete;
  CResourceHandler& operator=(const CResourceHandler&) = delete;
  virtual ~CResourceHandler();

  [[nodiscard]] bool Init(const CString& module, const CString& newLanguage, const CString& path);

  // An earlier registration stays in force when this fails, and stays valid when it succeeds.
  bool Load();
  bool Unload();

  [[nodiscard]] QvldHandle GetHandle() const { return handle; }

  bool GetString(UINT id, CString& text) const;
  [[nodiscard]] CString GetText(UINT id) const;

  // The icon belongs to the loader: the caller does not destroy it.
  bool GetIcon(UINT id, int width, int height, HICON& icon) const;
  void GetIconFilePath(UINT id, CString& path) const;
  // True only when the whole file was copied.
  [[nodiscard]] bool CopyIconFile(UINT id, const CString& destination) const;

  // Gives the dialog the registered module's template, or else the host program's.
  bool GetDialogTemplate(UINT id, CDialog& dialog, const Window& parent) const;

  bool GetLanguageInfo(const CString& section, CString& name, CString& description,
                       const CString& productCode) const;

 private:
  QvldStatus Register();

  template <typename... Arguments>
  void Trace(std::string_view format, const Arguments&... arguments) const {
    if (debug) OutputDebugStringA(Format(format, arguments...).GetString());
  }

  bool loaded = false;
  QvldHandle handle = 0;
  std::vector<QvldHandle> keptHandles;
  CString moduleName = "avgui";
  CString language = "ENG";
  CString customPath;
  CString registeredName;
  bool debug;
};

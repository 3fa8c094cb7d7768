// Opening documents, programs, folders and web pages through the shell. A failure shows nothing.
// Any thread; the shell may dispatch the calling thread's messages meanwhile.
#pragma once

#include <string_view>

#include "framework/cstring.h"
#include "framework/win32.h"

// COM for a scope, in the apartment that the shell wants, unless the thread has chosen another.
class [[nodiscard]] ScopedCom {
 public:
  ScopedCom();
  ScopedCom(const ScopedCom&) = delete;
  ScopedCom& operator=(const ScopedCom&) = delete;
  ~ScopedCom();

 private:
  bool initialised;
};

struct ShellOptions {
  CString parameters{};
  int showCommand = SW_SHOWNORMAL;
  HWND owner = nullptr;
};

// Runs the verb "open". An empty target opens nothing.
bool OpenWithShell(const CString& target, const ShellOptions& options = {});

// The same with the shell's own result, of which 32 or less is a failure.
INT_PTR OpenWithShellForResult(const CString& target, const ShellOptions& options = {});

// True for the full path of a folder that exists.
[[nodiscard]] bool IsExistingFolder(const CString& path);

// Opens that folder or nothing: never a file, nor a program that is named like the folder.
bool OpenExistingFolder(const CString& path, HWND owner = nullptr);

// For a part of a web address: every byte but letters, digits and - . _ ~ becomes %XX.
[[nodiscard]] CString PercentEncode(std::string_view text);

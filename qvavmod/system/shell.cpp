#include "qvavmod/system/shell.h"

#include <objbase.h>
#include <shellapi.h>

#include <string>
#include <string_view>

#include "framework/path.h"

namespace {

constexpr INT_PTR kLastShellError = 32;

// With a `fileClass` the shell takes the target for one of that class, and does not guess.
INT_PTR Execute(const CString& target, const ShellOptions& options, const char* fileClass) {
  if (target.IsEmpty()) return SE_ERR_FNF;

  SHELLEXECUTEINFOA request{};
  request.cbSize = sizeof request;
  // The calling thread may have no message loop, or end right afterwards.
  request.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_FLAG_DDEWAIT;
  if (fileClass != nullptr) request.fMask |= SEE_MASK_CLASSNAME;
  request.hwnd = options.owner;
  request.lpVerb = "open";
  request.lpFile = target.GetString();
  if (!options.parameters.IsEmpty()) request.lpParameters = options.parameters.GetString();
  request.nShow = options.showCommand;
  request.lpClass = fileClass;

  const ScopedCom com;
  if (ShellExecuteExA(&request)) return kLastShellError + 1;
  const auto error = reinterpret_cast<INT_PTR>(request.hInstApp);
  return error <= kLastShellError ? error : SE_ERR_FNF;
}

bool IsFullPath(const CString& path) { return path.Find(":\\") == 1 || path.StartsWith("\\\\"); }

bool IsUnreserved(char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

}  // namespace

ScopedCom::ScopedCom()
    : initialised(
          SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}

ScopedCom::~ScopedCom() {
  if (initialised) CoUninitialize();
}

bool OpenWithShell(const CString& target, const ShellOptions& options) {
  return OpenWithShellForResult(target, options) > kLastShellError;
}

INT_PTR OpenWithShellForResult(const CString& target, const ShellOptions& options) {
  return Execute(target, options, nullptr);
}

bool IsExistingFolder(const CString& path) {
  // A bare drive stands for its root, not for its current folder.
  const CString folder = JoinPath(path, "");
  if (!IsFullPath(folder)) return false;
  const DWORD attributes = GetFileAttributesA(folder.GetString());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool OpenExistingFolder(const CString& path, HWND owner) {
  // Given "C:\name" alone, the shell would prefer a program "C:\name.exe".
  return IsExistingFolder(path) &&
         Execute(JoinPath(path, ""), {.owner = owner}, "Folder") > kLastShellError;
}

CString PercentEncode(std::string_view text) {
  constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  constexpr unsigned kDigitBits = 4;
  constexpr unsigned kDigitMask = 0xF;
  std::string encoded;
  encoded.reserve(text.size());
  for (const char byte : text) {
    if (IsUnreserved(byte)) {
      encoded += byte;
    } else {
      const auto value = static_cast<unsigned char>(byte);
      encoded += '%';
      encoded += kHexDigits[value >> kDigitBits];
      encoded += kHexDigits[value & kDigitMask];
    }
  }
  return encoded;
}

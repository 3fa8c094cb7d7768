#include "qvavmod/dialogs/download_tool.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "framework/multibyte.h"
#include "framework/path.h"
#include "framework/worker_thread.h"
#include "qvavmod/resources/texts.h"
#include "qvavmod/system/file_tests.h"
#include "qvavmod/system/platform.h"
#include "qvavmod/system/registry.h"
#include "qvavmod/system/registry_keys.h"
#include "qvavmod/system/shell.h"

namespace {

constexpr char kToolFileName[] = "updfetch.exe";
constexpr char kToolMutex[] = "UpdFetch_app";
constexpr char kProductVersion[] = "QVAV5_20";
constexpr char kSignatureFiles[] = "sign.def,qvsign2.def";
constexpr char kBuiltInTexts[] = "1";
constexpr int kMaxCommandLineLength = 1023;

// None of these bytes is ever the second half of a character.
bool IsOneArgument(std::string_view text) {
  return std::ranges::none_of(text, [](unsigned char byte) { return byte <= ' ' || byte == '"'; });
}

// A lead byte at the end would take the blank that follows into its character.
bool IsWholeArgument(std::string_view text) {
  if (!IsOneArgument(text)) return false;
  size_t last = 0;
  for (size_t offset = 0; offset < text.size(); offset += CharacterSize(text, offset))
    last = offset;
  return text.empty() || last + 1 < text.size() || !IsLeadByte(text[last]);
}

CString QuoteIfNeeded(const CString& folder) {
  if (IsOneArgument(folder)) return folder;
  // Backslashes before the closing quote are doubled, or the last would escape it.
  int stem = folder.GetLength();
  while (folder.Left(stem).EndsWith('\\')) --stem;
  return Format(R"("%s%s")", folder, folder.Mid(stem));
}

// The language file is named like the tool, with the language's name laid over the end.
CString ChooseToolTexts(const CString& installFolder, const CString& language) {
  const CString tool = kToolFileName;
  if (language.IsEmpty() || language.GetLength() > tool.GetLength() || !IsOneArgument(language)) {
    return kBuiltInTexts;
  }
  const CString fileName = tool.Left(tool.GetLength() - language.GetLength()) + language;
  return FileExists(JoinPath(installFolder, fileName)) ? fileName : kBuiltInTexts;
}

// In its short form. Empty when the installation names none; nothing when it cannot be made.
std::optional<CString> PrepareDownloadFolder() {
  char folder[MAX_PATH];
  if (!GetUpdateDirectory(folder, sizeof folder)) return CString();
  if (!FileExists(folder) && !IsExistingFolder(folder) && !CreateDirectoryA(folder, nullptr)) {
    return std::nullopt;
  }
  char shortForm[MAX_PATH];
  const DWORD length = GetShortPathNameA(folder, shortForm, sizeof shortForm);
  return length > 0 && length < sizeof shortForm ? shortForm : folder;
}

}  // namespace

std::optional<CString> FormatUpdFetchArguments(const CString& gui, const CString& serverUrl,
                                               const CString& downloadFolder) {
  if (!IsWholeArgument(serverUrl) || downloadFolder.Contains('"')) return std::nullopt;
  CString line = Format(" -ver=%s -gui=%s -url=%s", kProductVersion, gui, serverUrl);
  if (!downloadFolder.IsEmpty()) line += Format(" -dst=%s", QuoteIfNeeded(downloadFolder));
  line += Format(" -x=%s", kSignatureFiles);
  if (line.GetLength() > kMaxCommandLineLength) return std::nullopt;
  return line;
}

std::optional<ToolCommand> BuildUpdFetchCommandLine(const CString& installFolder,
                                                    const CString& serverUrl) {
  const CString path = JoinPath(installFolder, kToolFileName);
  if (path.GetLength() >= MAX_PATH || !FileExists(path)) return std::nullopt;
  const std::optional<CString> downloadFolder = PrepareDownloadFolder();
  if (!downloadFolder) return std::nullopt;
  const std::optional<CString> line = FormatUpdFetchArguments(
      ChooseToolTexts(installFolder, GetUiLanguageName()), serverUrl, *downloadFolder);
  if (!line) return std::nullopt;
  return ToolCommand{path, *line};
}

std::optional<UpdateResult> RunUpdFetch(const CString& installFolder, const CString& serverUrl) {
  const std::optional<ToolCommand> command = BuildUpdFetchCommandLine(installFolder, serverUrl);
  if (!command) return kToolMissing;

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  std::string commandLine(command->commandLine);
  PROCESS_INFORMATION started{};
  if (!CreateProcessA(command->path.GetString(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                      nullptr, nullptr, &startup, &started)) {
    return UpdateResult{UpdateCode::ToolNotStarted, GetLastError()};
  }
  const KernelHandle process(started.hProcess);
  const KernelHandle thread(started.hThread);

  DWORD exitCode = 0;
  if (WaitUnlessStopped(process.Get()) && GetExitCodeProcess(process.Get(), &exitCode)) {
    return ResultOfExitCode(exitCode);
  }
  const UpdateResult failure{UpdateCode::ToolFailed, GetLastError()};
  return IsStopRequested() ? std::nullopt : std::optional(failure);
}

bool GetUpdateDirectory(char* buffer, size_t size) {
  return size != 0 && RegReadString(HKEY_LOCAL_MACHINE, regkey::kAntiVirus,
                                    regvalue::kDatabaseUpdateDirectoryHttp, buffer, size);
}

ProductMutex CreateUpdFetchMutexGlobal() { return CreateGlobalProductMutex(kToolMutex); }

ProductMutex CreateUpdFetchMutex() { return CreatePlainProductMutex(kToolMutex); }

bool IsUpdFetchRunning() {
  return (IsWindows2000OrLater() ? CreateUpdFetchMutexGlobal() : CreateUpdFetchMutex())
      .AlreadyExisted();
}

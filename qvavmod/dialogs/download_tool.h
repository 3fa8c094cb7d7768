// The tool that downloads the databases: its command line, its run and its mutex. Any thread.
#pragma once

#include <cstddef>
#include <optional>

#include "framework/cstring.h"
#include "qvavmod/dialogs/update_rules.h"
#include "qvavmod/system/product_mutex.h"

// For whatever keeps the tool's path or command line from being made.
constexpr UpdateResult kToolMissing{UpdateCode::ToolNotStarted, ERROR_FILE_NOT_FOUND};

struct ToolCommand {
  CString path;
  CString commandLine;  // Without the program's name.
};

// An empty `downloadFolder` is left out. Nothing when the line is too long, or when the address
// would not reach the tool as one argument.
[[nodiscard]] std::optional<CString> FormatUpdFetchArguments(const CString& gui,
                                                             const CString& serverUrl,
                                                             const CString& downloadFolder);

// Makes the download folder when that is missing. Nothing when the tool cannot be run.
[[nodiscard]] std::optional<ToolCommand> BuildUpdFetchCommandLine(const CString& installFolder,
                                                                  const CString& serverUrl);

// Waits for the tool's end. Nothing when the calling thread is asked to stop; the tool then runs
// on.
[[nodiscard]] std::optional<UpdateResult> RunUpdFetch(const CString& installFolder,
                                                      const CString& serverUrl);

// True when the installation names a download folder, and that fits.
bool GetUpdateDirectory(char* buffer, size_t size);

[[nodiscard]] ProductMutex CreateUpdFetchMutexGlobal();
[[nodiscard]] ProductMutex CreateUpdFetchMutex();

// Whoever may have started it.
[[nodiscard]] bool IsUpdFetchRunning();

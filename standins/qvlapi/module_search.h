// Which file a module's name and language stand for. Any thread.
#pragma once

#include "framework/cstring.h"

namespace standin {

// False for a name that could lead out of its folder.
[[nodiscard]] bool IsPlainName(const CString& name);

// A resource folder holds "qvavmod.<language>". A short name stands for
// "<name>.<language>": in `customPath` when one is given, else the library of that name that the
// process has loaded, else the file beside the loader.
[[nodiscard]] CString FindModuleFile(const CString& name, const CString& language,
                                     const CString& customPath);

}  // namespace standin

#include "standins/qvlapi/module_search.h"

#include "framework/library.h"
#include "framework/path.h"

namespace standin {
namespace {

constexpr char kTextModule[] = "qvavmod";

}  // namespace

bool IsPlainName(const CString& name) {
  return !name.IsEmpty() && !name.Contains('\\') && !name.Contains('/') && !name.Contains(':');
}

std::vector<CString> ListModuleFiles(const CString& name, const CString& language,
                                     const CString& customPath) {
  if (!IsPlainName(name)) return {JoinPath(name, CString(kTextModule) + "." + language)};

  const CString fileName = name + "." + language;
  if (!customPath.IsEmpty()) return {JoinPath(customPath, fileName)};

  std::vector<CString> files;
  if (const HMODULE loaded = GetModuleHandleA(fileName.GetString())) {
    files.push_back(GetModulePath(loaded));
  }
  files.push_back(JoinPath(FolderOf(GetModulePath(GetOwnModule())), fileName));
  // A program may have the module linked in.
  if (fileName == "qvavmod.dll") files.push_back(GetModulePath(nullptr));
  return files;
}

}  // namespace standin

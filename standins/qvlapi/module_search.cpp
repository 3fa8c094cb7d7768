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

CString FindModuleFile(const CString& name, const CString& language, const CString& customPath) {
  if (!IsPlainName(name)) return JoinPath(name, CString(kTextModule) + "." + language);

  const CString fileName = name + "." + language;
  if (!customPath.IsEmpty()) return JoinPath(customPath, fileName);
  if (const HMODULE loaded = GetModuleHandleA(fileName.GetString())) return GetModulePath(loaded);
  return JoinPath(FolderOf(GetModulePath(GetOwnModule())), fileName);
}

}  // namespace standin

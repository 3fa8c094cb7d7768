#include "qvavmod/system/product_mutex.h"

#include "framework/format.h"
#include "qvavmod/system/platform.h"

namespace {

ProductMutex CreateOwned(const CString& name, SECURITY_ATTRIBUTES* security) {
  SetLastError(ERROR_SUCCESS);
  const HANDLE handle = CreateMutexA(security, TRUE, name.GetString());
  const DWORD error = GetLastError();
  return {KernelHandle(handle), error};
}

}  // namespace

ProductMutex CreateProductMutex(const CString& name) {
  return IsWindows2000OrLater() ? CreateGlobalProductMutex(name) : CreatePlainProductMutex(name);
}

ProductMutex CreateGlobalProductMutex(const CString& name) {
  SECURITY_DESCRIPTOR descriptor{};
  if (!InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
      !SetSecurityDescriptorDacl(&descriptor, TRUE, nullptr, FALSE)) {
    return {{}, GetLastError()};
  }
  SECURITY_ATTRIBUTES security{sizeof security, &descriptor, TRUE};
  return CreateOwned(Format("Global\\%s", name), &security);
}

ProductMutex CreatePlainProductMutex(const CString& name) { return CreateOwned(name, nullptr); }

// The stand-in for the localisation loader. Registrations of one file share a handle, which lives
// until the last of them is given back, so registering again and again costs nothing.
#include "sdk/qvlapi.h"

#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "framework/diagnostics.h"
#include "framework/multibyte.h"
#include "framework/sync.h"
#include "standins/qvlapi/module_search.h"
#include "standins/qvlapi/resource_module.h"

namespace standin {
namespace {

struct Registration {
  std::unique_ptr<ResourceModule> module;
  int users = 0;
  std::map<QvldResource, Picture> pictures{};
};

CCriticalSection loaderLock;
std::map<QvldHandle, Registration> registrations;
uint32_t lastHandle = 0;

template <typename Work>
QvldStatus Locked(Work work) {
  QvldStatus status = QVLD_E_FAILED;
  RunGuarded([&] {
    const ScopedLock lock(loaderLock);
    status = work();
  });
  return status;
}

// Runs `work` on the registration, unless the handle is unknown or `out` is null.
template <typename Work>
QvldStatus WithRegistration(QvldHandle handle, const void* out, Work work) {
  return Locked([&]() -> QvldStatus {
    const auto found = registrations.find(handle);
    if (found == registrations.end() || out == nullptr) return QVLD_E_INVALID_PARAMETER;
    return work(found->second);
  });
}

// 0 when the file is no library.
QvldHandle RegisterFile(const CString& path) {
  for (auto& [handle, registration] : registrations) {
    if (registration.module->GetPath().EqualsNoCase(path)) {
      ++registration.users;
      return handle;
    }
  }
  std::unique_ptr<ResourceModule> module = ResourceModule::Open(path);
  if (!module) return 0;
  registrations[++lastHandle] = {std::move(module), 1};
  return lastHandle;
}

QvldStatus Register(const CString& name, const CString& language, const CString& customPath,
                    QvldHandle* handle) {
  if (handle == nullptr || name.IsEmpty() || !IsPlainName(language)) {
    return QVLD_E_INVALID_PARAMETER;
  }
  const QvldHandle registered = RegisterFile(FindModuleFile(name, language, customPath));
  if (registered == 0) return QVLD_E_NOT_FOUND;
  *handle = registered;
  return QVLD_OK;
}

QvldStatus CopyOut(const CString& text, char* buffer, uint32_t size) {
  return CopyText(buffer, size, text) ? QVLD_OK : QVLD_E_BUFFER_TOO_SMALL;
}

QvldStatus HandOut(Registration& registration, std::optional<Picture> picture,
                   QvldResource& resource) {
  if (!picture) return QVLD_E_NOT_FOUND;
  registration.pictures[++lastHandle] = std::move(*picture);
  resource = lastHandle;
  return QVLD_OK;
}

template <typename Owner>
auto GetPart(QvldResource resource, Owner Picture::*part) {
  const ScopedLock lock(loaderLock);
  for (const auto& [handle, registration] : registrations) {
    const auto found = registration.pictures.find(resource);
    if (found != registration.pictures.end()) return (found->second.*part).Get();
  }
  return Owner().Get();
}

QvldStatus FreePicture(QvldHandle handle, QvldResource resource) {
  return WithRegistration(handle, &resource, [&](Registration& registration) {
    return registration.pictures.erase(resource) != 0 ? QVLD_OK : QVLD_E_INVALID_PARAMETER;
  });
}

}  // namespace
}  // namespace standin

using namespace standin;

QvldStatus QVLD_DelayLoadInitialize() { return QVLD_OK; }

QvldStatus QVLD_RegisterLanguageHandleByName(const char* name, const char* language,
                                             QvldHandle* handle) {
  return QVLD_RegisterLanguageHandleCustom(name, language, "", handle);
}

QvldStatus QVLD_RegisterLanguageHandleCustom(const char* name, const char* language,
                                             const char* customPath, QvldHandle* handle) {
  return Locked([&] { return Register(name, language, customPath, handle); });
}

QvldStatus QVLD_UnregisterLanguageHandle(QvldHandle* handle) {
  if (handle == nullptr) return QVLD_E_INVALID_PARAMETER;
  return WithRegistration(*handle, handle, [&](Registration& registration) {
    if (--registration.users == 0) registrations.erase(*handle);
    *handle = 0;
    return QVLD_OK;
  });
}

QvldStatus QVLD_GetStringResourceLength(QvldHandle handle, uint32_t id, uint32_t* length) {
  return WithRegistration(handle, length, [&](const Registration& registration) {
    const std::optional<CString> text = registration.module->ReadText(id);
    if (!text) return QVLD_E_NOT_FOUND;
    *length = text->GetLength() + 1;
    return QVLD_OK;
  });
}

QvldStatus QVLD_GetStringResource(QvldHandle handle, uint32_t id, char* buffer, uint32_t size) {
  return WithRegistration(handle, buffer, [&](const Registration& registration) {
    const std::optional<CString> text = registration.module->ReadText(id);
    return text ? CopyOut(*text, buffer, size) : QVLD_E_NOT_FOUND;
  });
}

QvldStatus QVLD_GetIconResource(QvldHandle handle, uint32_t id, int width, int height,
                                QvldResource* resource) {
  return WithRegistration(handle, resource, [&](Registration& registration) {
    return HandOut(registration, registration.module->MakeIcon(id, width, height), *resource);
  });
}

HICON QVLD_GetIconHandle(QvldResource resource) { return GetPart(resource, &Picture::icon); }

QvldStatus QVLD_FreeIconResource(QvldHandle handle, QvldResource resource) {
  return FreePicture(handle, resource);
}

QvldStatus QVLD_GetIconResourceFilePath(QvldHandle handle, uint32_t id, char* buffer,
                                        uint32_t size) {
  return WithRegistration(handle, buffer, [&](const Registration& registration) {
    const ResourceModule& module = *registration.module;
    return module.HasIcon(id) ? CopyOut(module.GetPath(), buffer, size) : QVLD_E_NOT_FOUND;
  });
}

QvldStatus QVLD_GetBitmapResource(QvldHandle handle, uint32_t id, QvldResource* resource) {
  return WithRegistration(handle, resource, [&](Registration& registration) {
    return HandOut(registration, registration.module->MakeBitmap(id), *resource);
  });
}

HBITMAP QVLD_GetBitmapHandle(QvldResource resource) { return GetPart(resource, &Picture::bitmap); }

HPALETTE QVLD_GetBitmapPalette(QvldResource resource) {
  return GetPart(resource, &Picture::palette);
}

QvldStatus QVLD_FreeBitmapResource(QvldHandle handle, QvldResource resource) {
  return FreePicture(handle, resource);
}

QvldStatus QVLD_GetDialogResource(QvldHandle handle, uint32_t id,
                                  const DLGTEMPLATE** dialogTemplate) {
  return WithRegistration(handle, dialogTemplate, [&](const Registration& registration) {
    *dialogTemplate = registration.module->FindDialog(id);
    return *dialogTemplate != nullptr ? QVLD_OK : QVLD_E_NOT_FOUND;
  });
}

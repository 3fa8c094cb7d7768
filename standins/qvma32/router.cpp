#include "standins/qvma32/router.h"

#include <utility>

namespace standin {

std::shared_ptr<Module> Router::FindModule(std::string_view oid) const {
  for (const auto& [handle, module] : modules) {
    if (module->oid == oid) return module;
  }
  return nullptr;
}

std::shared_ptr<Pump> Router::ClaimIdlePump(const Module& module) {
  for (const auto& [handle, pump] : pumps) {
    if (pump->module.get() == &module && std::exchange(pump->idle, false)) return pump;
  }
  return nullptr;
}

void Router::MakeDeaf(Module& module) {
  module.deaf = true;
  for (const auto& message : module.queue) {
    if (const auto sender = std::exchange(message->waitingSender, nullptr)) sender->Set();
  }
  module.queue.clear();
}

std::string OidOf(QvpVariable variable) {
  const int length = QvpGetOID(variable, nullptr, 0);
  if (length <= 0) return {};
  std::string oid(length, '\0');
  return QvpGetOID(variable, oid.data(), length + 1) == 0 ? oid : std::string();
}

}  // namespace standin

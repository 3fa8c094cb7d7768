// The stand-in user-session module: it keeps the items that other modules add to the console's
// menu, and tells an item's owner when it is selected. Any thread may use it. To follow the menu,
// set an observer and read it again after each message.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "framework/cstring.h"
#include "framework/sync.h"
#include "standins/services/bus_peer.h"

namespace standin {

// The order numbers of the user-interface module's items.
constexpr int kMenuFreeTarget = 1810;
constexpr int kMenuHardDisks = 1820;
constexpr int kMenuSpyware = 1830;
constexpr int kMenuRootkit = 1840;
constexpr int kMenuFullCheck = 1940;
constexpr int kMenuFlyer = 2050;

// Made from a menu text of the form "order :: group // label".
struct MenuItem {
  uint32_t id = 0;
  int order = 0;
  CString group{};  // Empty for an item of the top level.
  CString label{};
  bool enabled = true;
  bool checked = false;
  CString owner{};
};

class UserSession : public BusPeer {
 public:
  UserSession() : BusPeer(UserSessionOid(OID_USER_SESSION_MODULE)) {}
  ~UserSession() override { Stop(); }

  // By their order numbers.
  [[nodiscard]] std::vector<MenuItem> Menu() const;
  [[nodiscard]] std::optional<MenuItem> FindItem(int order) const;

  // Also when the item is disabled: whoever shows the menu decides that. Gives the owner's answer.
  QvmaStatus Select(const MenuItem& item);

 private:
  Answer Handle(const Message& message) override;

  mutable CCriticalSection lock;
  std::map<uint32_t, MenuItem> items;
  uint32_t lastId = 0;
};

}  // namespace standin

#include <doctest/doctest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "tests/support/module_host.h"
#include "tests/support/pretence.h"
#include "tests/support/wait.h"

using namespace standin;

namespace {

constexpr int kHardDisksButton = 11;
constexpr int kFlyerButton = 22;

Bytes MenuText(const char* order, const char* label) {
  return standin::Text(Format("%s :: Quorvane Virus && Spyware Protection // %s", order, label));
}

// The letter after the single "&" of a label, in upper case; 0 without one.
char AccessKeyOf(const CString& label) {
  for (int at = label.Find('&'); at != -1 && at + 1 < label.GetLength();
       at = label.Find('&', at + 2)) {
    if (label[at + 1] != '&') return static_cast<char>(std::toupper(label[at + 1]));
  }
  return 0;
}

// Five items are those without the rootkit scan, not just any five of a menu being rebuilt.
bool WaitForMenu(const test::ModuleHost& host, size_t items, bool enabled) {
  return test::WaitUntil([&] {
    const std::vector<MenuItem> menu = host.session.Menu();
    return menu.size() == items &&
           std::ranges::count(menu, kMenuRootkit, &MenuItem::order) == (items == 6 ? 1 : 0) &&
           std::ranges::all_of(menu, [&](const MenuItem& item) { return item.enabled == enabled; });
  });
}

// Takes the commands that are posted to the sheet, so that no scan starts.
class CommandSpy {
 public:
  explicit CommandSpy(HWND sheet)
      : hook(SetWindowsHookExA(WH_GETMESSAGE, OnMessage, nullptr,
                               GetWindowThreadProcessId(sheet, nullptr))) {
    REQUIRE(hook);
  }

  // The commands since the last call, up to and without a flyer's.
  [[nodiscard]] static std::vector<int> TakeUntilFlyer(test::ModuleHost& host) {
    host.SelectMenuItem(kMenuFlyer);
    REQUIRE(test::WaitUntil([] {
      const ScopedLock guard(lock);
      return std::erase(commands, kFlyerButton) != 0;
    }));
    const ScopedLock guard(lock);
    return std::exchange(commands, {});
  }

 private:
  static LRESULT CALLBACK OnMessage(int /*code*/, WPARAM removal, LPARAM data) {
    MSG& message = *reinterpret_cast<MSG*>(data);
    if (removal == PM_REMOVE && message.message == WM_COMMAND) {
      const ScopedLock guard(lock);
      commands.push_back(static_cast<int>(message.wParam));
      message.message = WM_NULL;
    }
    return 0;
  }

  static inline CCriticalSection lock;
  static inline std::vector<int> commands;
  UniqueHandle<HHOOK, UnhookWindowsHookEx> hook;
};

}  // namespace

TEST_CASE("the menu requests, byte for byte") {
  test::ModuleHost host;
  std::vector<const char*> labels;
  SUBCASE("plain") {
    host.installation.SetRiskwareExtension(false);
    labels = {"Scan a &folder for viruses...", "Scan &hard disks for viruses", "Scan for &spyware",
              "Scan for &rootkits"};
  }
  SUBCASE("with the riskware extension") {
    labels = {"Scan a &folder for malware...", "Scan &hard disks for malware",
              "Scan for &spyware and riskware", "Scan for &rootkits and malware"};
  }
  labels.insert(labels.end(), {"Run a full &computer check", "Show the &product flyer"});
  const char* const orders[] = {"1810", "1820", "1830", "1840", "1940", "2050"};
  host.Start();
  const std::vector<MenuItem> menu = host.session.Menu();
  REQUIRE(menu.size() == 6);
  std::set<char> keys;
  for (const MenuItem& item : menu) keys.insert(AccessKeyOf(item.label));
  CHECK(keys.size() == menu.size());
  CHECK_FALSE(keys.contains(0));

  host.policy.Set(policy::kConsoleRights, 0);
  for (size_t i = 0; i < menu.size(); ++i) {
    const Bytes text = MenuText(orders[i], labels[i]);
    CHECK(test::WaitForMessage(host.session, MSG_CONSOLE_MENU_ADD_ITEM, i + 1).data ==
          Join({Words({0x00040000}), text}));
    CHECK(test::WaitForMessage(host.session, MSG_CONSOLE_MENU_MODIFY_ITEM, i + 1).data ==
          Join({Words({0x00050000, menu[i].id, 0, 0}), text}));
  }

  host.session.ClearLog();
  host.Stop();
  size_t request = 0;
  for (const size_t i : {0, 1, 2, 4, 5, 3}) {
    CHECK(host.session.Received().at(request++).data == Words({0x00040000, menu[i].id}));
  }
}

TEST_CASE("the menu follows the rights and rootkit policies both ways") {
  test::ModuleHost host;
  host.policy.Set(policy::kConsoleRights, 0);
  host.Start();
  CHECK(WaitForMenu(host, 6, false));

  host.policy.Set(policy::kRootkitScan, 0);
  CHECK(WaitForMenu(host, 5, false));
  host.policy.Set(policy::kConsoleRights, 2);
  CHECK(WaitForMenu(host, 5, true));
  host.policy.Set(policy::kRootkitScan, 1);
  CHECK(WaitForMenu(host, 6, true));
  host.policy.Set(policy::kConsoleRights, 0);
  CHECK(WaitForMenu(host, 6, false));
}

TEST_CASE("a user who is no administrator has no rootkit scan, nor an administrator's rights") {
  test::ModuleHost host;
  const test::PretendOrdinaryUser user(host.Library());
  host.Start();
  CHECK(WaitForMenu(host, 5, true));
  host.policy.Set(policy::kConsoleRights, 1);
  CHECK(WaitForMenu(host, 5, false));
}

TEST_CASE("in a remote session the menu follows the remote users' rights") {
  test::ModuleHost host;
  const test::PretendRemoteSession remote(host.Library());
  host.policy.Set(policy::kRemoteRights, 0);
  host.Start();
  CHECK(WaitForMenu(host, 6, false));
  host.policy.Set(policy::kRemoteRights, 2);
  CHECK(WaitForMenu(host, 6, true));
}

TEST_CASE("a selection presses its button, unless the user has no right to scan") {
  test::ModuleHost host;
  host.Start();
  const CommandSpy spy(host.Sheet());
  for (const int order :
       {kMenuFreeTarget, kMenuHardDisks, kMenuSpyware, kMenuRootkit, kMenuFullCheck}) {
    host.SelectMenuItem(order);
  }
  CHECK(CommandSpy::TakeUntilFlyer(host) == std::vector{13, 11, 20, 23, 21});

  host.policy.Set(policy::kConsoleRights, 0);
  host.SelectMenuItem(kMenuHardDisks);
  CHECK(CommandSpy::TakeUntilFlyer(host).empty());

  host.policy.Set(policy::kConsoleRights, 1);
  host.policy.Hold(MSG_POLICY_GET);
  host.SelectMenuItem(kMenuHardDisks);
  host.policy.Release();
  CHECK(CommandSpy::TakeUntilFlyer(host) == std::vector{kHardDisksButton});
}

TEST_CASE("a selection of no item does nothing") {
  test::ModuleHost host;
  host.policy.Set(policy::kRootkitScan, 0);
  host.Start();
  const CommandSpy spy(host.Sheet());
  const auto shortId = static_cast<uint8_t>(host.session.Menu().at(0).id);
  for (const Bytes& data : {Words({0}), Words({999}), Bytes{shortId, 0, 0}}) {
    CHECK(host.Send({MSG_CONSOLE_MENU_ITEM_SELECTED, data}).status == QVMA_OK);
  }
  CHECK(CommandSpy::TakeUntilFlyer(host).empty());
}

TEST_CASE("without a policy manager the menu is there and works") {
  test::ModuleHost host;
  host.policy.Stop();
  host.Start();
  CHECK(WaitForMenu(host, 6, true));
  host.SelectMenuItem(kMenuFlyer);
  CHECK(test::WaitForMessage(host.flyer, MSG_SHOW_FLYER).data.empty());
}

TEST_CASE("the watched policies are subscribed to in order") {
  test::ModuleHost host;
  host.Start();
  std::vector<CString> expected;
  for (const char* arcs :
       {"12.1.112.2.300.200", "12.2.12", "11.1.11.4.1", "12.4.3.1", "12.4.3.2", "12.4.3.3",
        "12.1.22.3", "12.1.22.10.1", "12.1.22.10.10", "12.2.22.3", "12.1.22.11", "12.1.22.12",
        "11.1.14.1", "12.2.120", "11.4.25.1", "11.1.13.10.1", "11.1.13.10.2"}) {
    expected.push_back(Format("1.3.6.1.4.1.6627.%s", arcs));
  }
  CHECK(host.policy.Subscriptions() == expected);
}

TEST_CASE("of a notice that is cut short, only the whole records count") {
  test::ModuleHost host;
  host.Start();
  host.session.ClearLog();
  const Message whole = EncodeChangeNotice({policy::kRootkitScan});
  for (size_t size = 0; size < whole.data.size(); ++size) {
    const Message cut{whole.id, Bytes(whole.data.data(), whole.data.data() + size)};
    CHECK(host.Send(cut).status == QVMA_E_UNKNOWN_MESSAGE);
  }
  // An empty OID would be part of every setting's.
  Message last = EncodeChangeNotice({"", policy::kConsoleRights, policy::kRootkitScan});
  last.data.pop_back();
  host.Send(last);

  host.SelectMenuItem(kMenuFlyer);
  test::WaitForMessage(host.flyer, MSG_SHOW_FLYER);
  CHECK(host.session.ReceivedIds() == std::vector<uint32_t>(6, MSG_CONSOLE_MENU_MODIFY_ITEM));
}

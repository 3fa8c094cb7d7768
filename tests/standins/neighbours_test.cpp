/*
 * Checks the services around the module, with a BusPeer in the place of the module itself. It
 * sends to the policy manager, the console session, the state module and the AV service, and
 * WaitForMessage reads what they send back of their own accord. The process cases go through
 * CreateProcessA and ShellExecuteA instead, and learn from WaitForLaunch what was started. The
 * parser case needs neither.
 */
#include <doctest/doctest.h>

#include "framework/win32.h"

#include <shellapi.h>

#include "framework/path.h"
#include "standins/services/policy_file.h"
#include "tests/support/product.h"
#include "tests/support/wait.h"

namespace standin {
namespace {

struct NeighboursFixture : test::Product {
  NeighboursFixture() { REQUIRE(module.Start()); }

  // Built after the Product base and destroyed before it, so the peer has its neighbours for as
  // long as it lives.
  BusPeer module{UiModuleOid()};
};

TEST_CASE("a policy file is read whole or not at all") {
  // The # inside the quotes is part of the text, while the one after -5 starts a comment. A
  // restriction or row line belongs to the entry above it.
  const auto entries = ParsePolicyFile(
      "# A comment\r\n1.2 -5 # another\r\n1.3 \"a # b\"\n  restriction 2 \"x\"\n"
      "1.4 table 2\n  row 1 \"\"");
  const PolicyValue table = PolicyValue::Table(2, {{PolicyValue::Int(1), PolicyValue::Text("")}});
  CHECK(entries == std::vector<PolicyEntry>{
                       {"1.2", PolicyValue::Int(-5), {}},
                       {"1.3", PolicyValue::Text("a # b"), {{2, {PolicyValue::Text("x")}}}},
                       {"1.4", table, {}}});

  // Each text has one fault, such as a missing value, an open quote, an unknown type, a row
  // without a table, or one cell where the table has two columns. One fault refuses the whole
  // text.
  for (const std::string faulty :
       {"1.2", "1.2 1 2", "1.2 \"open", "1.2 colour 3", "row 1", "1.2 table 2\nrow 1", "1..2 1"}) {
    CAPTURE(faulty);
    CHECK_FALSE(ParsePolicyFile(faulty));
  }
}

TEST_CASE_FIXTURE(NeighboursFixture, "policy changes reach those who subscribed above them") {
  const auto write = [&](const char* oid, int value) {
    PackageWriter writer;
    writer.PutSetPackage({oid, PolicyValue::Int(value), {}});
    return module.Send(OID_POLICY_MANAGER, {MSG_POLICY_SET, writer.bytes}).data;
  };
  module.Send(OID_POLICY_MANAGER, {MSG_POLICY_SUBSCRIBE, PackOid("1.2")});

  // 1.23 begins with the characters of 1.2 but does not lie below it as an OID, so the change
  // waited for is that of 1.2.3.
  policy.Set("1.23", 1);
  CHECK(write("1.2.3", 4) == Words({0}));
  // The OID ends the message: its three numbers follow as words, after the 16-bit count 3.
  CHECK(test::WaitForMessage(module, MSG_POLICY_CHANGED).data ==
        Join({Words({0}), {1, 0, 0, 0, 3, 0}, Words({1, 2, 3})}));

  policy.Restrict("1.2.3", kPolicyLocked);
  CHECK(write("1.2.3", 5) == Words({kPolicyRefused}));
  // The answer begins with a status word, which has to be skipped before the package can be
  // unpacked.
  const Bytes read = module.Send(OID_POLICY_MANAGER, {MSG_POLICY_GET, PackOid("1.2.3")}).data;
  // Still 4, because the write of 5 was refused.
  CHECK(UnpackGetPackage(std::span(read).subspan(kWordSize)) ==
        PolicyEntry{"1.2.3", PolicyValue::Int(4), {{kPolicyLocked, {}}}});

  module.Send(OID_POLICY_MANAGER, {MSG_POLICY_UNSUBSCRIBE_ALL});
  CHECK(policy.Subscriptions().empty());
}

TEST_CASE_FIXTURE(NeighboursFixture, "the menu is ordered, grouped, changed and selected from") {
  const auto ask = [&](uint32_t id, const Bytes& data) {
    return WordAt(module.Send(session.Oid(), {id, data}).data, 0);
  };
  // The numbers sort by value: 3 comes before 20, though as text "20" would come first. The later
  // item must therefore end up at the front.
  const uint32_t late = ask(MSG_CONSOLE_MENU_ADD_ITEM, Join({Words({0x40000}), Text("20 :: Z")}));
  const uint32_t early = ask(MSG_CONSOLE_MENU_ADD_ITEM, Join({Words({0x40000}), Text("3 :: A")}));
  // The part before // becomes the group and the rest the label. The item keeps its id but is no
  // longer enabled.
  ask(MSG_CONSOLE_MENU_MODIFY_ITEM, Join({Words({0x50000, early, 0, 0}), Text("3 :: G // B")}));

  const std::vector<MenuItem> menu = session.Menu();
  REQUIRE(menu.size() == 2);
  CHECK(menu[0].group == "G");
  CHECK(menu[0].label == "B");
  CHECK_FALSE(menu[0].enabled);
  CHECK(menu[1].enabled);

  CHECK(session.Select(menu[1]) == QVMA_OK);
  CHECK(test::WaitForMessage(module, MSG_CONSOLE_MENU_ITEM_SELECTED).data == Words({late}));
  CHECK(ask(MSG_CONSOLE_MENU_REMOVE_ITEM, Words({0x40000, late})) == 1);
  // The item went with the first call, so the same request now removes nothing.
  CHECK(ask(MSG_CONSOLE_MENU_REMOVE_ITEM, Words({0x40000, late})) == 0);
}

TEST_CASE_FIXTURE(NeighboursFixture, "a peer can answer otherwise, late or never, and come back") {
  const Message query{MSG_QUERY_MODULE_STATE};
  state.AnswerWith(query.id, {QVMA_E_RETRY_LATER});
  CHECK(module.Send(OID_STATE_MODULE, query).status == QVMA_E_RETRY_LATER);
  state.AnswerAsUsual();

  state.Hold(query.id);
  // The peer holds the query back, so a timeout of 1 ms is sure to run out.
  CHECK(module.Send(OID_STATE_MODULE, query, 1).status == QVMA_E_TIMEOUT);
  state.Release();
  CHECK(module.Send(OID_STATE_MODULE, query).data == Words({1}));

  state.ClearLog();
  state.Hold(query.id);
  module.Post(OID_STATE_MODULE, query);
  // The query must have reached the peer before Stop, so that the peer stops with a message still
  // held.
  test::WaitForMessage(state, query.id);
  state.Stop();
  CHECK(module.Send(OID_STATE_MODULE, {MSG_PING}).status == QVMA_E_UNREACHABLE);
  REQUIRE(state.Start());
  CHECK(module.Send(OID_STATE_MODULE, {MSG_PING}).status == QVMA_OK);
}

TEST_CASE_FIXTURE(NeighboursFixture, "updated databases get today's date before the result") {
  // The date must differ beforehand, or the last check would prove nothing.
  CHECK(policy.GetText(policy::kDatabaseDate) != DateDaysAgo(0));
  module.Post(OID_AV_SERVICE, {MSG_DATABASE_UPDATED});
  CHECK(test::WaitForMessage(module, MSG_UPDATE_RESULT).data == Words({0, 0}));
  CHECK(policy.GetText(policy::kDatabaseDate) == DateDaysAgo(0));
}

TEST_CASE_FIXTURE(test::Product, "the download tool tells its command line and obeys the test") {
  launches.Hold(kDownloadTool);
  std::string commandLine = " -ver=1 -gui=1";
  STARTUPINFOA startup{};
  PROCESS_INFORMATION started{};
  REQUIRE(CreateProcessA(JoinPath(installation.Folder(), "updfetch.exe").GetString(),
                         commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                         &started));
  const KernelHandle process(started.hProcess);
  const KernelHandle thread(started.hThread);

  CHECK(WaitForLaunch(kDownloadTool) == " -ver=1 -gui=1");
  // The tool is still held here, so its mutex must exist. The temporary handle closes at the end
  // of the check.
  CHECK(KernelHandle(OpenMutexA(SYNCHRONIZE, FALSE, "Global\\UpdFetch_app")));
  // Set before the release, since the tool may exit as soon as it is let go.
  launches.SetExitCode(kDownloadTool, 11);
  launches.Release(kDownloadTool);
  REQUIRE(WaitForSingleObject(process.Get(), test::kPatienceMs) == WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeProcess(process.Get(), &code);
  CHECK(code == 11);
}

TEST_CASE_FIXTURE(test::Product, "the shell hands reports, folders and addresses to the viewer") {
  const CString targets[] = {temp.AddFile("a report.htm"), temp.AddFolder("a folder"),
                             "http://www.quorvane.example/a%20b?c=d", "https://quorvane.example/"};
  size_t launch = 0;
  for (const CString& target : targets) {
    ShellExecuteA(nullptr, "open", target.GetString(), nullptr, nullptr, SW_SHOW);
    // Counting up makes each wait ask for the next launch, not for one already seen.
    CHECK(WaitForLaunch(kViewer, ++launch) == target);
  }

  ShellExecuteA(nullptr, "open", JoinPath(installation.Folder(), "qvhelp.exe").GetString(),
                "user TOPIC", "", SW_SHOW);
  CHECK(WaitForLaunch(kHelpViewer) == "user TOPIC");
}

}  // namespace
}  // namespace standin

/*
 * Starts and stops the module in regular, early, late and obstructed ways, and checks what the
 * peers see and what remains. Most cases note the live bus objects first, bring the module into
 * some state and then unload it, expecting the library gone and the counts as before. Bus logs
 * serve as more than records: their handlers run inside the sending thread, so a case can hold
 * that thread at a chosen message. Events release it again, and have to do so even when a check
 * fails. Cases that leave the library pinned must give back the extra reference.
 */
#include <doctest/doctest.h>

#include <atomic>

#include "framework/mailbox.h"
#include "framework/scope_guard.h"
#include "tests/support/bus_log.h"
#include "tests/support/leaks.h"
#include "tests/support/module_host.h"
#include "tests/support/pretence.h"
#include "tests/support/wait.h"
#include "tests/support/window_finder.h"

using namespace standin;

namespace {

// GetModuleHandle takes no reference, so asking does not itself keep the library in memory.
bool IsLoaded() { return GetModuleHandleA("qvavmod.dll") != nullptr; }

bool IsRegistered() { return BusControlIsRegistered(UiModuleOid().GetString()); }

// Counts are compared with an earlier reading, not with zero, because the test's own peers have
// live objects too.
std::vector<uint32_t> LiveObjects() {
  const BusCounts counts = BusControlCounts();
  return {counts.initializations, counts.modules, counts.pumps, PolicyControlLivePackages()};
}

// The library stays in memory when one of its threads has not ended.
void CheckLeavesNothing(test::ModuleHost& host, const std::vector<uint32_t>& before) {
  host.Unload();
  // Unloading only drops the reference, so this is the check that the module's threads have really
  // ended.
  REQUIRE_FALSE(IsLoaded());
  CHECK(host.Sheet() == nullptr);
  CHECK(LiveObjects() == before);
}

// Stops the UI thread in its request for the flyer, until the module sends `releasingId`.
class HeldUiThread {
 public:
  // Returns once the UI thread is held, so whatever the case does next finds it busy. The wait has
  // a limit, so the thread goes on in the end even if the releasing message never comes.
  HeldUiThread(test::ModuleHost& host, uint32_t releasingId)
      : log([this, releasingId](const test::SentMessage& message) {
          if (message.id == releasingId) released.Set();
          if (message.id == MSG_SHOW_FLYER && held.Set()) released.Wait(test::kPatienceMs);
          return QVMA_OK;
        }) {
    host.SelectMenuItem(kMenuFlyer);
    REQUIRE(held.Wait(test::kPatienceMs));
  }

 private:
  const Event held = Event::ManualReset();
  const Event released = Event::ManualReset();
  // Declared last, so the events exist before the handler can run and outlive it when the object
  // goes.
  const test::BusLog log;
};

// A window of the console's, which unloads the module when the session ends.
class SessionEndWindow : public CWnd {
 public:
  explicit SessionEndWindow(test::ModuleHost& host) : host(host) {
    // The window belongs to the thread that creates it, so its messages are handled there, in
    // whichever wait that thread happens to be.
    REQUIRE(CreateEx(0, WC_STATICA, "", WS_POPUP, {}, {}));
  }

  bool sessionEnded = false;

 private:
  [[nodiscard]] const MessageMap& GetMessageMap() const override {
    static constexpr MessageEntry kEntries[] = {
        on::Message<&SessionEndWindow::OnEndSession>(WM_ENDSESSION)};
    static const MessageMap map{&CWnd::GetMessageMap(), kEntries};
    return map;
  }

  void OnEndSession() {
    // The unloading happens inside a message handler, possibly beneath a call into the same
    // module. The flag is set afterwards and so shows that it came back.
    host.Unload();
    sessionEnded = true;
  }

  test::ModuleHost& host;
};

}  // namespace

TEST_CASE("the exports do no harm out of order or without buffers") {
  test::ModuleHost host;
  const test::ModuleExports& exports = host.Exports();
  // Nothing has been initialised yet, so there is nothing to take down and no bye may result.
  exports.uninitialize();
  CHECK(exports.showPropertyDialog() == 0);
  CHECK(exports.hasPropertyDialog() == 0);

  std::vector<uint32_t> version(4, 9);
  exports.getVersion(version.data());
  exports.getVersion(nullptr);
  // Three words are written, and the fourth keeps its 9, so a caller needs room for three only.
  CHECK(version == std::vector<uint32_t>{4, 0, 0, 9});

  host.Start();
  // A second initialisation is refused, and the running module is not disturbed: the log at the
  // end has a single hello.
  CHECK(exports.initialize() == 0);
  char untouched[] = "x";
  CHECK(exports.getStatisticsWindowInformation(nullptr, 10, nullptr, 10) == 0);
  // A size of zero or less must count as no room at all, or the terminator alone would overwrite
  // the text.
  CHECK(exports.getStatisticsWindowInformation(untouched, 0, untouched, -1) == 0);
  CHECK(CString(untouched) == "x");

  host.Stop();
  exports.uninitialize();
  CHECK(exports.showPropertyDialog() == 0);
  CHECK(host.service.ReceivedIds() == std::vector{MSG_UI_HELLO, MSG_UI_BYE});
}

TEST_CASE("start-up waits for the broker") {
  test::ModuleHost host;
  const auto before = LiveObjects();
  host.installation.StopBroker();
  static std::atomic<int> probes;
  // The case runs once for each subcase in the same process, so the count of the run before has to
  // be cleared.
  probes = 0;
  const auto probe = +[](DWORD, BOOL, const char*) WINAPI -> HANDLE {
    ++probes;
    // A null handle tells the module that the broker's mutex does not exist.
    return nullptr;
  };
  {
    const test::ImportPatch patch("OpenMutexA", probe, host.Library());
    host.Initialize();
    // One probe proves that start-up has reached the wait before the patch is taken off.
    REQUIRE(test::WaitUntil([] { return probes > 0; }));
  }
  // The export reports success although no sheet exists yet.
  CHECK(host.Exports().showPropertyDialog() == 1);
  CHECK(host.Sheet() == nullptr);
  CHECK_FALSE(IsRegistered());

  SUBCASE("which comes late") {
    REQUIRE(host.installation.StartBroker());
    host.WaitUntilReady();
  }
  // Left empty on purpose: the module is then unloaded while it still waits.
  SUBCASE("which never comes") {}
  CheckLeavesNothing(host, before);
}

TEST_CASE("a registration that fails leaves a module that shows nothing") {
  test::ModuleHost host;
  const auto before = LiveObjects();
  // The counter runs on across cases, so only its growth tells of an attempt by this module.
  const uint32_t attempts = BusControlCounts().registrationAttempts;
  // The refusal is set outside the host and would hit later cases if a failed check left it on.
  const ScopeGuard allow([] { BusControlRefuseRegistrations(QVMA_OK); });
  SUBCASE("for good") { BusControlRefuseRegistrations(QVMA_E_REJECTED); }
  SUBCASE("for now") { BusControlRefuseRegistrations(QVMA_E_RETRY_LATER); }

  host.Initialize();
  REQUIRE(test::WaitUntil([&] { return BusControlCounts().registrationAttempts > attempts; }));
  CHECK(host.Exports().showPropertyDialog() == 1);
  CHECK(host.ReadStatisticsWindow().status == "Starting...");
  CheckLeavesNothing(host, before);
  CHECK(host.service.Received().empty());
}

TEST_CASE("the peers see start-up and shut-down in order") {
  test::ModuleHost host;
  test::BusLog log;
  host.Start();
  std::vector<uint32_t> expected{MSG_UI_HELLO};
  // Before its items are added, each of the 6 is removed. Requests for policy values are filtered
  // out, so neither their number nor their place is fixed here.
  expected.insert(expected.end(), 17, MSG_POLICY_SUBSCRIBE);
  expected.insert(expected.end(), 6, MSG_CONSOLE_MENU_REMOVE_ITEM);
  expected.insert(expected.end(), 6, MSG_CONSOLE_MENU_ADD_ITEM);
  CHECK(log.IdsWithout({MSG_POLICY_GET}) == expected);

  log.Clear();
  host.Stop();
  expected.assign(6, MSG_CONSOLE_MENU_REMOVE_ITEM);
  // The bye comes last, after the menu has been cleared and the subscriptions given up.
  expected.insert(expected.end(), {MSG_POLICY_UNSUBSCRIBE_ALL, MSG_UI_BYE});
  CHECK(log.IdsWithout({MSG_POLICY_GET}) == expected);
  CHECK(host.session.Menu().empty());
  CHECK_FALSE(IsRegistered());

  DWORD session = 0;
  REQUIRE(ProcessIdToSessionId(GetCurrentProcessId(), &session));
  // The session number closes the module's address, so that two sessions on one machine have
  // different ones.
  CHECK(host.service.Received().at(0).sender == Format("1.3.6.1.4.1.6627.12.1.26.0.%u", session));
}

TEST_CASE("before Windows 2000 there is no session, hello, bye or rootkit scan") {
  test::ModuleHost host;
  const test::PretendNt4 nt4(host.Library());
  host.Initialize();
  REQUIRE(test::WaitUntil([&] { return host.Sheet() != nullptr; }));
  // Without sessions the address ends two components earlier than in the case above.
  CHECK(BusControlIsRegistered("1.3.6.1.4.1.6627.12.1.26"));
  CHECK(host.session.Menu().size() == 5);
  CHECK_FALSE(host.session.FindItem(kMenuRootkit));

  host.session.ClearLog();
  host.Stop();
  CHECK(host.session.Count(MSG_CONSOLE_MENU_REMOVE_ITEM) == 5);
  CHECK(host.service.Received().empty());
}

TEST_CASE("the hello is repeated only for a service that is busy") {
  test::ModuleHost host;
  const auto before = LiveObjects();
  size_t hellos = 1;
  SUBCASE("refused") {
    host.service.AnswerWith(MSG_UI_HELLO, {QVMA_E_FAILED});
    host.Start();
  }
  SUBCASE("busy throughout") {
    host.service.SetOverride([&host](const Message& message) -> std::optional<Answer> {
      // Other messages get their usual answer, so the hello alone is obstructed.
      if (message.id != MSG_UI_HELLO) return std::nullopt;
      // The count does not yet include the message being answered, so the first hello is told to
      // retry and later ones time out. Start-up goes on after the third.
      return Answer{host.service.Count(MSG_UI_HELLO) == 0 ? QVMA_E_RETRY_LATER : QVMA_E_TIMEOUT};
    });
    host.Start();
    hellos = 3;
  }
  SUBCASE("shut down in the pause") {
    host.service.AnswerWith(MSG_UI_HELLO, {QVMA_E_RETRY_LATER});
    host.Initialize();
    // The answer asks for a retry, so the module is unloaded during its pause, and no second hello
    // may follow.
    test::WaitForMessage(host.service, MSG_UI_HELLO);
  }
  CheckLeavesNothing(host, before);
  CHECK(host.service.Count(MSG_UI_HELLO) == hellos);
  // The bye is sent even when no hello was accepted.
  CHECK(host.service.Count(MSG_UI_BYE) == 1);
}

TEST_CASE("initialising and uninitialising again and again leaves nothing") {
  test::ModuleHost host;
  // The peers' logs would grow with every round and look like a leak.
  for (BusPeer* peer : host.Peers()) peer->KeepLog(false);
  // The sheet stays hidden: painting fills the system's cache of device contexts at its own pace.
  const auto round = [&] {
    host.Start();
    host.Stop();
  };
  CHECK(test::LeaksOf(round) == test::kNoLeaks);
}

TEST_CASE("the library can be unloaded at any moment of start-up") {
  test::ModuleHost host;
  const auto before = LiveObjects();
  bool finished = false;
  // Moment 0 unloads right after the call to initialise, and moment n when the nth message is
  // sent. The loop ends with the first round in which the module is ready before that message
  // comes.
  for (size_t moment = 0; !finished; ++moment) {
    CAPTURE(moment);
    std::atomic<size_t> sent = 0;
    const Event reached = Event::ManualReset();
    const test::BusLog log([&](const test::SentMessage&) {
      if (++sent == moment) reached.Set();
      return QVMA_OK;
    });
    host.Initialize();
    while (moment != 0 && !finished && !reached.Wait(10)) finished = host.IsReady();
    CheckLeavesNothing(host, before);
    CHECK(host.session.Menu().empty());
    CHECK(host.policy.Subscriptions().empty());
    // Whether start-up got as far as the hello depends on the moment, but a bye must be sent
    // exactly when a hello was.
    CHECK(log.Count(MSG_UI_HELLO) == log.Count(MSG_UI_BYE));
  }
}

TEST_CASE("whichever library call fails, the module can be shut down") {
  test::ModuleHost host;
  const auto before = LiveObjects();
  bool reached = true;
  // Every call of the registration, then a sample of the policy requests, which are all alike.
  for (uint32_t call = 1; reached; call += call < 12 ? 1 : 17) {
    CAPTURE(call);
    ControlSetFailurePlan({.nthCall = call, .forGood = true, .caller = host.Library()});
    host.Initialize();
    // Either the planned call has failed or the sheet is there, which means that start-up got
    // through without reaching it.
    REQUIRE(test::WaitUntil([&] { return ControlFailedCalls() != 0 || host.Sheet() != nullptr; }));
    // Read before the unloading, so that it speaks of start-up alone.
    reached = ControlFailedCalls() != 0;
    CheckLeavesNothing(host, before);
    ControlSetFailurePlan({});
  }
}

TEST_CASE("shut-down ends a menu loop of the UI thread") {
  test::ModuleHost host;
  const auto before = LiveObjects();
  host.Start();
  HWND sheet = host.ShowSheet();
  // The message is posted, since a send would not return until the menu closes. It opens the
  // system menu, whose loop then runs inside the UI thread.
  PostMessageA(sheet, WM_SYSCOMMAND, SC_KEYMENU, ' ');
  REQUIRE(test::WaitUntil([] { return FindWindowA("#32768", nullptr) != nullptr; }));
  CheckLeavesNothing(host, before);
}

TEST_CASE("a library that is freed while it runs stays in memory") {
  test::ModuleHost host;
  host.Start();
  FreeLibrary(host.Library());
  REQUIRE(IsLoaded());
  CHECK(host.Send({MSG_PING}).status == QVMA_OK);
  // Takes back the reference that was given away above, so that the host can release its own as
  // usual.
  LoadLibraryA("qvavmod.dll");
}

TEST_CASE("a thread that will not end holds up neither the console nor the bye") {
  test::ModuleHost host;
  host.Start();
  const Event stuck = Event::ManualReset();
  const Event released = Event::ManualReset();
  const test::BusLog log([&](const test::SentMessage& message) {
    // The wait has no limit, so the thread stays in the request until the case lets it go.
    if (message.id == MSG_CONSOLE_MENU_MODIFY_ITEM && stuck.Set()) released.Wait();
    return QVMA_OK;
  });
  // Declared after the log and so run before it goes, which frees the thread even when a check
  // throws.
  const ScopeGuard release([&] { released.Set(); });
  host.policy.Set(policy::kConsoleRights, 0);
  REQUIRE(stuck.Wait(test::kPatienceMs));

  host.Unload();
  // The stuck thread still has to return into the library's code, so the library must not leave
  // memory.
  REQUIRE(IsLoaded());
  CHECK(host.service.Count(MSG_UI_BYE) == 1);
  CHECK(host.session.Menu().empty());
  CHECK(host.Sheet() == nullptr);
  CHECK(host.Exports().showPropertyDialog() == 0);

  released.Set();
  host.Start();
  CHECK(host.session.Menu().size() == 6);
  // The count is still 1: the freed thread of the first run has not sent a bye of its own into the
  // second.
  CHECK(host.service.Count(MSG_UI_BYE) == 1);
  host.Stop();
  // Undoes the pin, for the cases that share this process.
  FreeLibrary(host.Library());
}

TEST_CASE("a session module that does not answer keeps no thread of ours past its time") {
  test::ModuleHost host;
  const auto before = LiveObjects();
  host.Start();
  const char* change = policy::kConsoleRights;  // Which sends the items again.
  SUBCASE("the rights") {}
  SUBCASE("the rootkit scan, which rebuilds the menu") { change = policy::kRootkitScan; }

  // From now on each of our threads' menu requests takes its whole time and goes unanswered; those
  // of shut-down, on this thread, are answered.
  const DWORD console = GetCurrentThreadId();
  const Event asked = Event::ManualReset();
  const Event released = Event::ManualReset();
  const test::BusLog log([&](const test::SentMessage& message) {
    const bool menuRequest = message.id == MSG_CONSOLE_MENU_ADD_ITEM ||
                             message.id == MSG_CONSOLE_MENU_MODIFY_ITEM ||
                             message.id == MSG_CONSOLE_MENU_REMOVE_ITEM;
    if (!menuRequest || GetCurrentThreadId() == console) return QVMA_OK;
    asked.Set();
    // Waiting for the sender's own time limit imitates a peer that hangs, and does so anew for
    // each menu request.
    released.Wait(message.timeoutMs);
    return QVMA_E_TIMEOUT;
  });
  const ScopeGuard release([&] { released.Set(); });
  host.policy.Set(change, 0);
  // Unloading begins while a request is under way, which is the state that could keep a thread.
  REQUIRE(asked.Wait(test::kPatienceMs));

  CheckLeavesNothing(host, before);
  CHECK(host.service.Count(MSG_UI_BYE) == 1);
}

TEST_CASE("shut-down releases a pump that waits for room in the mailbox") {
  test::ModuleHost host;
  const auto before = LiveObjects();
  host.Start();
  uint32_t releasingId = MSG_CONSOLE_MENU_REMOVE_ITEM;
  SUBCASE("the UI thread goes on at once") {}
  // The bye is the last message of shut-down, so the thread stays held through the steps before
  // it.
  SUBCASE("the UI thread misses its turn") { releasingId = MSG_UI_BYE; }
  const HeldUiThread held(host, releasingId);

  // The mailbox is full when an answer stays away. A few of its places may hold other work.
  const Message flood = Encode(ScanObject{});
  for (size_t sent = 0;; ++sent) {
    REQUIRE(sent <= Mailbox::kCapacity);
    // Early sends get a long limit, so that a slow machine is not taken for a full mailbox. With a
    // capacity of 100 the first 84 would have it, and the rest 500 ms each.
    const uint32_t timeoutMs = sent + 16 < Mailbox::kCapacity ? test::kPatienceMs : 500;
    // The timeout means that the pump is blocked on the full mailbox, which is where the case
    // wants it.
    if (host.client.Send(UiModuleOid(), flood, timeoutMs).status == QVMA_E_TIMEOUT) break;
  }
  CheckLeavesNothing(host, before);
  CHECK(host.service.Count(MSG_UI_BYE) == 1);
  CHECK(test::VisibleWindows().empty());
}

TEST_CASE("the console may unload the module from under a call that waits for the UI thread") {
  test::ModuleHost host;
  host.Start();
  SessionEndWindow window(host);
  const HeldUiThread held(host, MSG_CONSOLE_MENU_REMOVE_ITEM);

  // Sent from another thread, it is served in our next wait, which must not be a join.
  const Event sent = Event::ManualReset();
  WorkerThread system;
  REQUIRE(system.Start([&] {
    // SendNotifyMessage does not wait for a window of another thread, so the worker can report at
    // once while the message stays pending.
    SendNotifyMessageA(window.GetSafeHwnd(), WM_ENDSESSION, TRUE, 0);
    sent.Set();
  }));
  REQUIRE(sent.Wait(test::kPatienceMs));
  // Waiting for an event serves no messages, so the window has not been told yet.
  REQUIRE_FALSE(window.sessionEnded);

  // The UI thread is held, so this call waits, and its wait serves the pending message. The module
  // is thus unloaded beneath it, and the menu removal sent by that shut-down frees the UI thread.
  host.Exports().showPropertyDialog();
  REQUIRE(window.sessionEnded);
  CHECK(host.service.Count(MSG_UI_BYE) == 1);
  host.Start();
  host.Stop();
  // Undoes the pin, for the cases that share this process.
  FreeLibrary(host.Library());
}

// The test plays the loader: in a true exit Wine itself can hang, on a lock of an ended thread.
TEST_CASE("a host that exits without uninitialising sets off no clean-up") {
  test::ModuleHost host;
  const auto before = LiveObjects();
  host.Start();
  // A module handle is the address of its image, so the entry point can be found through the
  // headers.
  auto* image = reinterpret_cast<BYTE*>(host.Library());
  const auto& headers = *reinterpret_cast<const IMAGE_NT_HEADERS*>(
      image + reinterpret_cast<const IMAGE_DOS_HEADER*>(image)->e_lfanew);
  auto* entry = reinterpret_cast<BOOL(WINAPI*)(HMODULE, DWORD, void*)>(
      image + headers.OptionalHeader.AddressOfEntryPoint);

  // With this reason, a last argument that is not null means that the process is ending. Any such
  // pointer will do, and the image is at hand.
  entry(host.Library(), DLL_PROCESS_DETACH, /*processEnding=*/image);

  // Nothing was taken apart, so all goes on as before.
  CHECK(host.ReadStatisticsWindow().status.Contains("protection"));
  CHECK(IsWindowVisible(host.ShowSheet()));
  // A regular unloading afterwards must still find everything to take down.
  CheckLeavesNothing(host, before);
}

TEST_CASE("the module leaves cleanly after the bus has stopped its pump") {
  test::ModuleHost host;
  const auto before = LiveObjects();
  host.Start();
  CHECK(host.Send({MSG_QUERY_VALUE}).data == Words({0}));
  CHECK(host.Send({0x12345678}).status == QVMA_E_UNKNOWN_MESSAGE);
  CHECK(host.Send({MSG_SERVICE_NOTICE_0D, Words({0})}).status == QVMA_OK);
  // The same notice is accepted with 0 and turned down with this value, so the answer depends on
  // the content and not on the message alone.
  CHECK(host.Send({MSG_SERVICE_NOTICE_0D, Words({0xFFFFFFFF})}).status == QVMA_E_UNKNOWN_MESSAGE);

  // This stops the module's pump from outside, before the module has begun its own shut-down,
  // which must still send its bye.
  CHECK(host.Send({MSG_SHUTDOWN}).status == QVMA_OK);
  CheckLeavesNothing(host, before);
  CHECK(host.service.Count(MSG_UI_BYE) == 1);
}

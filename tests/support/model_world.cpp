/*
 * Holds the objects that scans can find and the test's picture of the policy, and acts on the
 * module through its host. Tell and Press wait until the windows have taken their input, so the
 * caller can read them right after. One table of actions serves the reports, the labels read from
 * the window and the texts of the alert boxes. ChangePolicy and Exclude keep the expected
 * exclusions, which CompareExclusions holds against the rows in the policy.
 */
#include "tests/support/model_world.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <array>

#include "framework/format.h"
#include "qvavmod/resources/resource_ids.h"
#include "tests/support/controls.h"
#include "tests/support/user.h"
#include "tests/support/wait.h"
#include "tests/support/window_finder.h"

namespace test::model {
namespace {

using namespace standin;

// The first entry of an action is the one that EntryOf finds, so it must carry the outcome and the
// preset flag. Later entries of the same action, such as "Clean" after "Disinfect", only add
// another label that ActionLabelled accepts.
constexpr struct {
  uint32_t action;
  const char* label;
  const char* outcome;
  uint32_t presetFlag;
} kActions[] = {
    {ACTION_NONE, "None", "", 0},
    {ACTION_NONE, "Do nothing", "", 0},
    {ACTION_DISINFECT, "Disinfect", "Disinfected", action_flag::kPresetDisinfect},
    {ACTION_DISINFECT, "Clean", "", 0},
    {ACTION_DELETE, "Delete", "Deleted", action_flag::kPresetDelete},
    {ACTION_RENAME, "Rename", "Renamed", action_flag::kPresetRename},
    {ACTION_QUARANTINE, "Quarantine", "Quarantined", action_flag::kPresetQuarantine},
    {kExclude, "Exclude", "Excluded", 0},
    {kExclude, "Exclude from scanning", "", 0},
};

// One virus is made for each of these, and they also serve as values for the action policies.
constexpr uint32_t kVirusActions[] = {ACTION_NONE, ACTION_DISINFECT, ACTION_DELETE, ACTION_RENAME,
                                      ACTION_QUARANTINE};
constexpr const char* kExclusionTables[] = {policy::kExcludedObjects, policy::kExcludedSpyware};

// The action must be in the table, because the result of the search is used without a test for the
// end.
const auto& EntryOf(uint32_t action) {
  return *std::ranges::find_if(kActions, [=](const auto& each) { return each.action == action; });
}

// The viruses share two file names, so only the right row leads to the right path.
std::vector<Object> MakeObjects() {
  std::vector<Object> objects;
  for (int n = 0; const uint32_t preset : kVirusActions) {
    ++n;
    // The first and the third virus become C:\Folder1\virus1.exe and C:\Folder3\virus1.exe: the
    // same file name, but different paths and sample names.
    objects.push_back({Format(R"(C:\Folder%d\virus%d.exe)", n, n % 2),
                       {SampleKind::Virus, Format("Virus.%d", n)},
                       preset});
  }
  for (int n = 1; n <= 3; ++n) {
    objects.push_back({Format(R"(C:\spy%d.dll)", n), {SampleKind::Spyware, Format("Spy.%d", n)}});
  }
  for (int n = 1; n <= 2; ++n) {
    objects.push_back(
        {Format(R"(C:\risk%d.exe)", n), {SampleKind::Riskware, Format("Risk.%d", n)}});
    // Hidden files share one sample name, so only their paths tell them apart.
    objects.push_back({Format(R"(C:\hidden%d.sys)", n), {SampleKind::Hidden, "hidden file"}});
  }
  return objects;
}

void AwaitInput() {
  if (!user::AwaitInputTaken()) FAIL("a window takes no input");
}

}  // namespace

// Only a virus carries a preset action. One that is preset to be deleted is reported with
// kMayDoAll and kPresetDelete, and one with ACTION_NONE adds no flag.
Message Object::Report(uint32_t task, uint32_t infectionId) const {
  if (sample.kind != SampleKind::Virus) return EncodeFinding({path, sample}, task, infectionId);
  return Encode(Infection{.id = infectionId,
                          .task = task,
                          .path = path,
                          .name = sample.name,
                          .actionFlags = action_flag::kMayDoAll | EntryOf(preset).presetFlag});
}

// Turns "Delete (recommended)" into ACTION_DELETE. The match is exact otherwise, so an outcome
// such as "Deleted" gives nothing, which lets callers tell a pending action from a finished one.
std::optional<uint32_t> ActionLabelled(const CString& label) {
  const CString bare = label.Replaced(" (recommended)", "");
  for (const auto& entry : kActions) {
    if (bare == entry.label) return entry.action;
  }
  return std::nullopt;
}

CString OutcomeOf(uint32_t action) { return EntryOf(action).outcome; }

bool IsAlertBox(AlertBox box, uint32_t chosen, HWND shown) {
  // A window must be there exactly when a box is expected. With none expected and none shown, the
  // switch falls through to true.
  if ((shown != nullptr) != (box != AlertBox::None)) return false;
  const CString text = TextOf(GetDlgItem(shown, IDC_MESSAGE_TEXT));
  switch (box) {
    case AlertBox::Question: return text.Contains("leave it");
    case AlertBox::TimeOut: return text.Contains("did not finish in time");
    case AlertBox::Refused: return text.Contains("could not be excluded");
    case AlertBox::Excluded: return text.Contains("has been excluded");
    case AlertBox::Success:
      // For ACTION_DELETE the text must contain "has been deleted".
      return text.Contains(CString("has been ") + OutcomeOf(chosen).ToLower());
    case AlertBox::Failure:
      return std::ranges::any_of(std::array{"could not be", "failed", "denied", "hidden from"},
                                 [&](const char* words) { return text.Contains(words); });
    case AlertBox::Done: return text.Contains("has been");
    case AlertBox::Restart: return text.Contains("Restart the computer");
    default: return true;
  }
}

// Pages keep pointers to the elements of `objects`, so the list is filled here and must not grow
// or shrink while a page lives.
World::World(ModuleHost& host, uint32_t seed) : host(host), objects(MakeObjects()), dice(seed) {
  host.service.SetScripted(true);
  host.policy.KeepLog(false);
  host.Start();
}

// Returns only after the windows have settled. The constructor of a page relies on this to find
// its new window at once.
void World::Tell(const Message& message) {
  if (host.service.Tell(message).status != QVMA_OK) FAIL("the module refuses a message");
  Settle();
}

// Waits for the input alone, while Settle also waits for the mailboxes of the sheet.
void World::Press(HWND window, int buttonId) const {
  if (!user::Press(GetDlgItem(window, buttonId))) FAIL("cannot press the button ", buttonId);
  AwaitInput();
}

void World::Settle() const {
  AwaitInput();
  if (!user::SettleMailboxes(host.Sheet())) FAIL("a window takes no input");
}

// Makes one change at random. Where the model depends on a setting, its own field changes in the
// same step, or later comparisons would report differences that are none.
void World::ChangePolicy() {
  const Move changes[] = {
      {1,
       [this] {
         mayExclude = Roll(3) != 0;
         SetPolicy("who may exclude", policy::kExtraActionRights, mayExclude ? 2 : 0);
       }},
      {1,
       [this] {
         exclusionsLocked = Roll(3) == 0;
         Note(exclusionsLocked ? "policy: exclusions locked" : "policy: exclusions unlocked");
         for (const char* table : kExclusionTables) {
           host.policy.Restrict(table, exclusionsLocked ? kPolicyLocked : 0);
         }
       }},
      {1,
       [this] {
         Note("policy: exclusions emptied");
         // Emptied together with both tables, and also while they are locked, since the lock only
         // bears on what Exclude may add.
         excluded.clear();
         host.policy.Set(policy::kExcludedObjects, PolicyValue::Table(1));
         host.policy.Set(policy::kExcludedSpyware, PolicyValue::Table(4));
       }},
      // These must change nothing for what has been found.
      {1, [this] { SetPolicy("virus action", policy::kVirusAction, Pick(kVirusActions)); }},
      {1, [this] { SetPolicy("spyware action", policy::kSpywareAction, Pick(kVirusActions)); }},
      {1, [this] { SetPolicy("rootkit scan", policy::kRootkitScan, Roll(2)); }},
      {1, [this] { SetPolicy("console rights", policy::kConsoleRights, Roll(3)); }},
  };
  Pick(changes).make();
}

void World::SetPolicy(const char* name, const char* oid, int value) {
  Note(Format("policy: %s = %d", name, value));
  host.policy.Set(oid, value);
}

// Returns whether the page should report success. Spyware type is excluded by name and the rest by
// path. Excluding a name twice succeeds without a new entry, even when locked, but a second
// attempt for C:\Folder1\virus1.exe is refused.
bool World::Exclude(const Object& object) {
  const bool spyware = object.sample.IsSpywareType();
  const CString& key = spyware ? object.sample.name : object.path;
  if (excluded.contains(key)) return spyware;
  // The lock is tested first, so a refused exclusion does not enter the expected set.
  return !exclusionsLocked && excluded.insert(key).second;
}

CString World::CompareExclusions() const {
  std::vector<CString> listed;
  for (const char* table : kExclusionTables) {
    for (const auto& row : host.policy.GetRows(table)) listed.push_back(row.front());
  }
  // The order of the rows does not matter, but a row that is there twice does, because the counts
  // then differ.
  if (std::ranges::is_permutation(listed, excluded)) return {};
  return Format("the policy excludes %s", doctest::toString(listed).c_str());
}

void MoveOffScreen(HWND window) {
  // The left edge goes to the width of the primary screen, just beyond its right side. Size, order
  // and activation stay as they are.
  SetWindowPos(window, nullptr, GetSystemMetrics(SM_CXSCREEN), 0, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Looks at visible windows only, so a page that exists but is hidden is not found.
std::vector<HWND> WindowsWith(int controlId) {
  std::vector<HWND> windows = VisibleWindows();
  std::erase_if(windows, [=](HWND window) { return GetDlgItem(window, controlId) == nullptr; });
  return windows;
}

}  // namespace test::model

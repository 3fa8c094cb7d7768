/*
 * Drives the wizard of one scan in its real window and keeps beside it a model of what the wizard
 * must show. AddMoves offers the steps that are possible now, and a step presses real controls and
 * changes the model in the same way, after which Compare reads the window and returns a difference
 * or an empty string. Requests to the service come in through Claim, whose ticket is an index into
 * `requests`, and OnAnswer and OnTaskEnded use it to find the item again. A phase lasts while an
 * item is due or a request is awaited, so whatever clears either of these outside Cancel must lead
 * to EndPhaseIfOver.
 */
#include "tests/support/model_page.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <array>

#include "framework/path.h"
#include "framework/window.h"
#include "qvavmod/resources/resource_ids.h"
#include "tests/support/controls.h"
#include "tests/support/input.h"
#include "tests/support/user.h"
#include "tests/support/wait.h"

namespace test::model {
namespace {

using namespace standin;

// One past the last kind. Back starts from it at the finish, so that the search downwards begins
// with kind 3.
constexpr int kKindCount = 4;
constexpr char kFailed[] = "Failed...";
// The summary counts what is left, except when that is nothing.
constexpr char kLeftFormat[] = "Items that were not cleaned: %d.";
constexpr char kNothingLeft[] = "All items have been handled.";

// A control that is missing, hidden or greyed counts as unusable alike, since GetDlgItem then
// gives null or one of the two tests fails.
bool IsUsable(HWND window, int id) {
  const HWND control = GetDlgItem(window, id);
  return IsWindowVisible(control) && IsWindowEnabled(control);
}

}  // namespace

// A virus that has failed can be given another action, while a failure of spyware type is final
// like a success.
bool Page::Item::IsSettled() const {
  return fate == Fate::Done || (fate == Fate::Failed && object->sample.IsSpywareType());
}

// The order of the tests matters: a choice hides whatever happened before, and a due item still
// reads its action. An item that is to be deleted reads "Delete" while it is due, "Delete" or
// "Unknown" once it has been asked for, and "Deleted" when it is done.
bool Page::Item::MayRead(const CString& cell) const {
  if (choice) return ActionLabelled(cell) == choice;
  if (fate == Fate::Done) return cell == OutcomeOf(outcome);
  if (fate != Fate::Open && fate != Fate::Asked) return cell == kFailed;
  if (due) return ActionLabelled(cell) == action;
  if (fate == Fate::Asked) return ActionLabelled(cell) == action || cell == "Unknown";
  // An action that an item carries and has not got counts as failed.
  return cell == "None" || (cell == kFailed && action != ACTION_NONE);
}

Page::Page(World& world, uint32_t task, bool ofTargetList)
    : world(world), task(task), ofTargetList(ofTargetList) {
  Note(ofTargetList ? "a target list starts" : "a full check starts");
  // Taken before the service speaks, because the pages of other scans have the same list control.
  // The new page is the window that is missing from this snapshot.
  const std::vector<HWND> before = WindowsWith(IDC_SCAN_LIST);
  if (ofTargetList) {
    world.Tell(TaskInfo{.task = task});
  } else {
    world.Tell(ScanStart{.id = MSG_SCAN_STARTED, .task = task});
    world.Tell(TaskStarted{task});
  }
  for (const HWND each : WindowsWith(IDC_SCAN_LIST)) {
    if (std::ranges::count(before, each) == 0) window = each;
  }
  if (window == nullptr) FAIL("the scan has no page");
  list = GetDlgItem(window, IDC_SCAN_LIST);
  MoveOffScreen(window);
}

size_t Page::ItemsShown() const { return std::ranges::count(items, true, &Item::shown); }

void Page::Note(const CString& step) const { world.Note(Format("scan %u: %s", task, step)); }

// A move is offered only if the model can follow it in the present view, so each condition here is
// the precondition of the method that it guards.
void Page::AddMoves(Moves& moves) {
  const auto add = [&](bool possible, size_t weight, std::function<void()> make) {
    if (possible) moves.push_back({weight, std::move(make)});
  };
  const bool scanning = view == View::Scanning || view == View::Stopping;
  const bool inStep = (view == View::List || view == View::Results) && !phase;
  const bool atEnd = view == View::Finish || view == View::Ended;
  add(view != View::Ended && items.size() < world.objects.size(), scanning ? 24 : 1,
      [this] { Detect(); });
  // The end becomes likelier with each finding: the weight is 1 with no items and 25 with eight,
  // just above the 24 of another detection.
  add(scanning, 1 + 3 * items.size(), [this] { EndScan(); });
  add(view == View::Choice && !busy, 20, [this] { Start(); });
  // The user who has seen the finish goes to what has not been listed, and leaves once it has.
  const int way = finishSeen && (inStep || view == View::Finish) ? WayToUnlisted() : 0;
  // `way` is 0 before the finish has been seen as well, so 0 alone does not mean that each item
  // has been listed.
  const bool lookedAtAll = finishSeen && way == 0;
  add(inStep, way == 0 ? 16 : (way > 0 ? 24 : 1), [this] { Next(); });
  // A request that is awaited without a phase is one that Cancel has stopped. The weight of 24
  // then favours going back to the list while its answer is still open.
  add(inStep || view == View::Finish,
      way == 0 ? (awaited && view == View::Results ? 24 : 4) : (way < 0 ? 24 : 1),
      [this] { Back(); });
  add(view == View::Scanning || inStep, inStep && lookedAtAll ? 16 : 1, [this] { Cancel(); });
  // Never offered together with the move above, since a phase runs only in the views Results and
  // Progress and excludes `inStep`. In a phase the button stops it, and at the end it closes the
  // page.
  add(phase || (atEnd && way == 0), phase ? 2 : 16, [this] { Cancel(); });
  add(inStep, 1, [this] { Sort(); });
  add(view == View::List, 10, [this] { Choose(false); });
  add(view == View::List, 4, [this] { Choose(true); });
}

// The service.

void Page::Detect() {
  // A scan reports an object once at most. AddMoves offers this only while some object is left, so
  // the pick has something to pick from.
  std::vector<const Object*> unfound;
  for (const Object& object : world.objects) {
    if (std::ranges::count(items, &object, &Item::object) == 0) unfound.push_back(&object);
  }
  const Object* object = world.Pick(unfound);
  Note(Format("finds %s", object->path));
  // The preset of a virus becomes its action here, and the automatic way later sends it unchanged.
  items.push_back({object, object->preset});
  world.Tell(object->Report(task, ofTargetList ? MSG_INFECTION_FOUND : MSG_SCAN_INFECTION));
}

void Page::EndScan() {
  Note("ends");
  // With two items of spyware type and nothing else this is 0, so a target list ends at once,
  // while a full check still offers the choice.
  const auto infected = static_cast<uint32_t>(std::ranges::count_if(
      items, [](const Item& item) { return !item.object->sample.IsSpywareType(); }));
  if (ofTargetList) {
    world.Tell(Statistics{.id = MSG_SCAN_STATUS, .task = task, .infected = infected});
  } else {
    world.Tell(Statistics{.task = task, .infected = infected});
    // `view` still tells here whether the user has cancelled the scan, and must not be replaced
    // before this message is made.
    world.Tell(ScanFinished{.task = task,
                            .status = view == View::Stopping ? kEndCancelled : kEndCompleted});
  }
  // The options of a target list leave only its viruses to the user.
  view = (ofTargetList ? infected == 0 : items.empty()) ? View::Ended : View::Choice;
}

// Accepts a request only if this scan owes just that action for just that object and awaits no
// other. The ticket is the place in `requests`, so the third request gets ticket 2.
std::optional<Party::Ticket> Page::Claim(const Object& object, uint32_t action) {
  const auto item = std::ranges::find(items, &object, &Item::object);
  if (awaited || item == items.end() || !item->due || item->action != action) return std::nullopt;
  item->due = false;
  item->fate = Fate::Asked;
  awaitedIsStopped = false;
  // An index and not a pointer, because Detect may grow `items` and move them while the request is
  // open.
  requests.push_back(item - items.begin());
  return awaited = requests.size() - 1;
}

void Page::OnAnswer(Ticket ticket, uint32_t action, bool succeeded) {
  Item& item = items[requests[ticket]];
  // A late failure from before the item's present phase says nothing about its new action. A late
  // success still counts, since the object has then been dealt with.
  if (!succeeded && ticket < item.firstValid) return;
  // Spyware that has failed stays so.
  if (item.fate != Fate::Failed || !item.IsSettled()) {
    item.fate = succeeded ? Fate::Done : Fate::Failed;
  }
  // Set after a failure too, but read only when the fate is Done.
  item.outcome = action;
  // An answer may arrive while the user is back in the list. It then overrides what was chosen
  // there, and the item is not sent again.
  item.choice.reset();
  item.due = false;
}

void Page::OnTaskEnded(Ticket ticket) {
  // A ticket that was given up in Cancel no longer matches, so the end of its task changes nothing
  // here.
  if (ticket != awaited) return;
  // Only an item that is still waiting becomes unanswered. It may have been answered already, or
  // been opened again by a later list.
  if (Item& item = items[requests[ticket]]; item.fate == Fate::Asked) {
    item.fate = Fate::Unanswered;
  }
  // Must be cleared before EndPhaseIfOver, which keeps the phase open as long as a request is
  // awaited.
  awaited.reset();
  busy = false;
  EndPhaseIfOver();
}

// The user.

void Page::Start() {
  automatic = world.Roll(3) == 0;
  Note(automatic ? "the automatic way" : "item by item");
  world.Press(window, automatic ? IDC_SCAN_CHOICE_AUTOMATIC : IDC_SCAN_CHOICE_ITEM_BY_ITEM);
  world.Press(window, IDC_SCAN_NEXT);
  // The search leaves out its starting point, so -1 makes kind 0 the first candidate.
  GoOn(-1);
}

void Page::Next() {
  Note("Next");
  world.Press(window, IDC_SCAN_NEXT);
  // Next on a list carries it out and stays with the same kind. Next on the results moves on to
  // the following kind that has items.
  if (view == View::List) {
    ApplyList();
  } else {
    GoOn(static_cast<int>(kind));
  }
}

void Page::Back() {
  Note("Back");
  world.Press(window, IDC_SCAN_BACK);
  // The results lead back to the list of the same kind, and from there on the user goes item by
  // item.
  if (view == View::Results) {
    automatic = false;
    Show(View::List);
    return;
  }
  // With items of kinds 0 and 2, Back at the finish starts from 4, passes 3 and shows the results
  // of 2. From the list of 0 nothing lies before, so the choice comes up.
  const auto before = FindKind(view == View::Finish ? kKindCount : static_cast<int>(kind), -1);
  kind = before.value_or(kind);
  // Only an announcement that arrives after this step can keep the user at the choice.
  busy = false;
  Show(before ? View::Results : View::Choice);
}

// One button with three effects: it stops a running scan, stops a running phase, or else closes
// the page. Its text is noted before the press, which may change it or destroy the window.
void Page::Cancel() {
  Note(TextOf(window, IDCANCEL));
  world.Press(window, IDCANCEL);
  if (view != View::Scanning && !phase) {
    view = View::Closed;
    return;
  }
  world.stoppedTasks.push_back(task);
  if (view == View::Scanning) view = View::Stopping;
  if (!phase) return;

  phase.reset();
  for (Item& item : items) item.due = false;
  // A phase that is still open must have a request awaited here, as value() throws otherwise.
  // Compare reports a phase without one.
  Item& asked = items[requests[awaited.value()]];
  // The awaited request may be an older, stopped one whose item a new list has opened again. Its
  // outcome is unknown once more.
  if (asked.fate == Fate::Open) asked.fate = Fate::Asked;
  // The first stop leaves the request awaited, and the second stop of the same request gives it
  // up. If ticket 0 is stopped, a new phase begins and that is stopped too, `firstNotGivenUp`
  // becomes 1 and nothing is awaited. Claim clears the flag for a new request.
  if (std::exchange(awaitedIsStopped, true)) {
    firstNotGivenUp = requests.size();
    awaited.reset();
    busy = false;
  }
  // The automatic way does not survive a stop: the page leaves the progress for the results of the
  // current kind.
  if (std::exchange(automatic, false)) Show(View::Results);
}

// The model has nothing to update, because ItemOfRow finds an item by the text of its row and not
// by its position.
void Page::Sort() const {
  NMLISTVIEW click{};
  click.hdr = {list, IDC_SCAN_LIST, LVN_COLUMNCLICK};
  click.iItem = -1;
  click.iSubItem = static_cast<int>(world.Roll(2));
  Note(Format("sorts by column %d", click.iSubItem));
  Window(window).Send(WM_NOTIFY, IDC_SCAN_LIST, &click);
}

void Page::Choose(bool byMenu) {
  const std::vector<int> rows = SelectRows();
  std::vector<Item*> selected;
  CString paths;
  // Each selected row must belong to a listed item, since the pointer is used at once. CompareRows
  // reports a row that does not.
  for (const int row : rows) paths += " " + selected.emplace_back(ItemOfRow(row))->object->path;
  Note(Format("selects%s", paths));
  const CString label = byMenu ? PickFromMenu(rows.front()) : PressActionButton();
  Note(Format(byMenu ? "%s in the menu" : "%s", label));

  const uint32_t action = ActionLabelled(label).value();
  // Without the right to exclude, the choice changes nothing except in the step of hidden files.
  if (action == kExclude && kind != Kind::Hidden && !world.mayExclude) return;
  for (Item* item : selected) {
    // A selection may mix settled and open items, and only the open ones take the action.
    if (!item->IsSettled()) item->choice = action;
  }
}

// One row is certain to be selected, so the caller may use the first element. The others join it
// by chance.
std::vector<int> Page::SelectRows() const {
  const int count = RowCount(list);
  const int certain = static_cast<int>(world.Roll(count));
  std::vector<int> rows;
  for (int row = 0; row < count; ++row) {
    const bool selected = row == certain || world.Roll(4) == 0;
    if (selected) rows.push_back(row);
    LVITEMA state{};
    state.stateMask = LVIS_SELECTED;
    state.state = selected ? LVIS_SELECTED : 0;
    // Sent for the rows that are not selected as well, to clear what an earlier choice has left.
    // The mask keeps the other states of the row as they are.
    Window(list).Send(LVM_SETITEMSTATE, row, &state);
  }
  return rows;
}

CString Page::PressActionButton() const {
  std::vector<int> buttons{IDC_SCAN_DELETE, IDC_SCAN_DISINFECT, IDC_SCAN_RENAME, IDC_SCAN_NONE,
                           IDC_SCAN_QUARANTINE};
  std::erase_if(buttons, [this](int id) { return !IsUsable(window, id); });
  const int button = world.Pick(buttons);
  world.Press(window, button);
  // The label, and not the control's number, tells the model which action was chosen.
  return TextOf(GetDlgItem(window, button));
}

CString Page::PickFromMenu(int row) const {
  const POINT point = CentreOf(CellRect(list, row, 1));
  // Posted and not sent, because a menu runs its own message loop and a sent click might not
  // return while it is open.
  user::Post(list, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(point.x, point.y));
  user::Post(list, WM_RBUTTONUP, 0, MAKELPARAM(point.x, point.y));
  HWND popup = nullptr;
  if (!WaitUntil([&] { return (popup = user::FindMenu()) != nullptr; })) FAIL("no item menu");
  const auto menu = reinterpret_cast<HMENU>(Window(popup).Send(MN_GETHMENU));

  std::vector<std::pair<UINT, CString>> offers;
  for (int place = 0; place < GetMenuItemCount(menu); ++place) {
    std::array<char, 64> label{};
    GetMenuStringA(menu, place, label.data(), label.size(), MF_BYPOSITION);
    // As the buttons and the cells name the action: without the access key.
    const CString action = CString(label.data()).Replaced("&", "");
    const bool greyed = (GetMenuState(menu, place, MF_BYPOSITION) & MF_GRAYED) != 0;
    // Separators and entries that name no action are left out too, so Choose can rely on the label
    // having an action.
    if (greyed || !ActionLabelled(action)) continue;
    offers.emplace_back(GetMenuItemID(menu, place), action);
  }
  // Not by the arrow keys: the pointer may move the highlight between two of them.
  const auto [command, label] = world.Pick(offers);
  user::Post(popup, WM_KEYDOWN, VK_ESCAPE);
  if (!WaitUntil([] { return user::FindMenu() == nullptr; })) FAIL("the item menu stays");
  // Takes the place of the click on the entry, as Escape has closed the menu without a command.
  // Settle then waits until the page has handled it.
  user::Post(window, WM_COMMAND, command);
  world.Settle();
  return label;
}

// The walk.

std::optional<Page::Kind> Page::FindKind(int from, int direction) const {
  for (int each = from + direction; each >= 0 && each < kKindCount; each += direction) {
    const auto candidate = static_cast<Kind>(each);
    if (std::ranges::count(items, candidate, &Item::GetKind) != 0) return candidate;
  }
  return std::nullopt;
}

void Page::GoOn(int from) {
  const std::optional<Kind> next = FindKind(from, 1);
  // Set before the automatic phase starts, which reads it. The recursion ends because the kind
  // rises each time.
  kind = next.value_or(kind);
  if (!next || !automatic) {
    Show(next ? View::List : View::Finish);
  } else if (!StartAutomaticPhase()) {
    GoOn(static_cast<int>(kind));
  }
}

// A detection that comes later gets its row when the list is next shown.
void Page::Show(View next) {
  view = next;
  finishSeen |= view == View::Finish;
  for (Item& item : items) {
    // A choice that was not carried out by Next is lost with any change of view.
    item.choice.reset();
    item.listed = item.GetKind() == kind && (view == View::List || view == View::Results);
    item.shown |= item.listed;
  }
  // Must come after `listed` has been set, since ItemOfRow returns only listed items.
  if (view == View::List) ReadProposals();
}

// The user who leaves a proposal as it is has chosen it.
void Page::ReadProposals() {
  for (int row = 0, count = RowCount(list); row < count; ++row) {
    Item* item = ItemOfRow(row);
    if (item == nullptr || item->IsSettled()) continue;
    // Being listed again wipes an earlier failure or a missing answer, so the item can be sent
    // once more.
    item->fate = Fate::Open;
    // The proposal is taken from the window and not predicted. The model only demands that it
    // names an action.
    item->choice = ActionLabelled(LastCell(row));
    if (!item->choice) FAIL("nothing is proposed for ", item->object->path);
  }
}

void Page::ApplyList() {
  // Set directly and not by Show, which would drop the choices before they are read and list items
  // that have no row yet.
  view = View::Results;
  for (Item& item : items) {
    if (!item.choice) continue;
    item.action = *std::exchange(item.choice, std::nullopt);
    item.fate = Fate::Open;
    // An exclusion is decided at once and needs no request. It ends as Done with the outcome
    // kExclude, or as Refused, and in both cases the action becomes ACTION_NONE, so that the item
    // is not due.
    if (item.action == kExclude) {
      item.fate = world.Exclude(*item.object) ? Fate::Done : Fate::Refused;
      item.outcome = std::exchange(item.action, ACTION_NONE);
    }
    item.due = item.action != ACTION_NONE;
  }
  BeginPhase(kind);
}

// Viruses get the action that they carry, spyware is quarantined, and the rest is left alone.
bool Page::StartAutomaticPhase() {
  // The later kinds have no phase of their own. At the riskware step the phase is that of spyware,
  // and the riskware itself is only set to ACTION_NONE.
  const Kind ofKind = std::min(kind, Kind::Spyware);
  bool any = false;
  for (Item& item : items) {
    if (item.IsSettled()) continue;
    const bool open = item.fate != Fate::Failed && item.fate != Fate::Unanswered;
    if (open && item.GetKind() == kind && kind != ofKind) item.action = ACTION_NONE;
    if (item.GetKind() != ofKind) continue;
    // An unsettled item whose request failed or got no answer is not sent again, but it is enough
    // to make the phase run.
    any = true;
    if (!open) continue;
    if (ofKind == Kind::Spyware) item.action = ACTION_QUARANTINE;
    item.fate = Fate::Open;
    item.due = item.action != ACTION_NONE;
  }
  if (!any) return false;
  // The view must be Progress before the phase begins. With nothing due the phase ends inside
  // BeginPhase, and only from Progress does that lead on to the next step.
  Show(View::Progress);
  BeginPhase(ofKind);
  return true;
}

void Page::BeginPhase(Kind ofKind) {
  phase = ofKind;
  for (Item& item : items) {
    // After two requests this is 2, so OnAnswer ignores a failure of ticket 0 or 1 for this item.
    if (item.GetKind() == ofKind) item.firstValid = requests.size();
  }
  EndPhaseIfOver();
}

// A stopped request from an earlier phase also holds the new one open, even if nothing is due in
// it.
void Page::EndPhaseIfOver() {
  if (!phase || awaited || std::ranges::any_of(items, &Item::due)) return;
  phase.reset();
  if (view == View::Progress) GoOn(static_cast<int>(kind));
}

// A detection that came after its step was passed, or any in the automatic way, is counted in
// the summary, and has its row in the step that Back leads to.
int Page::WayToUnlisted() const {
  std::optional<Kind> first;
  for (const Item& item : items) {
    // The earliest kind wins, so that one walk forwards can then reach the later ones.
    if (!item.shown && (!first || item.GetKind() < *first)) first = item.GetKind();
  }
  if (!first) return 0;
  if (view == View::Finish || *first < kind) return -1;
  if (*first > kind) return 1;
  // Only the list that is shown afresh has the rows that came after it.
  return view == View::Results ? -1 : 1;
}

// The window.

Page::Item* Page::ItemOfRow(int row) {
  // The text must be unique within a kind: viruses share file names and are told apart by the
  // sample's name, while hidden files share that name and go by their file name.
  const CString name = CellText(list, row, kind == Kind::Virus ? 1 : 0);
  const auto item = std::ranges::find(items, name, [](const Item& each) {
    const Object& object = *each.object;
    return each.GetKind() == Kind::Hidden ? FileNameOf(object.path) : object.sample.name;
  });
  // A finding that came after the list was shown yields null, so a row for it would count as
  // wrong.
  return item != items.end() && item->listed ? &*item : nullptr;
}

CString Page::LastCell(int row) const {
  return CellText(list, row, kind == Kind::Riskware ? 1 : 2);
}

CString Page::Compare() {
  CString difference;
  // A closed page has no controls left to read, so only the window's disappearance is checked.
  if (view == View::Closed) {
    if (IsWindow(window)) difference = "the page stays";
  } else if (phase && !awaited) {
    // While a phase is open with nothing awaited, a due item should have led to a Claim by now,
    // and the rest is not compared.
    difference = "a request has not come";
  } else {
    difference = CompareFrame() + CompareRows() + CompareSummary();
  }
  return difference.IsEmpty() ? difference : Format("scan %u: %s", task, difference);
}

// Checks both directions, a control that should be usable and one that should not, and reports the
// first mismatch. During a phase in the results, for example, the list is usable while Back and
// Next are not.
CString Page::CompareFrame() const {
  const bool hasList = view == View::List || view == View::Results;
  const struct {
    int id;
    bool usable;
  } controls[] = {
      {IDC_SCAN_CHOICE_AUTOMATIC, view == View::Choice},
      {IDC_SCAN_LIST, hasList},
      {IDC_SCAN_NONE, view == View::List},
      {IDC_SCAN_PROGRESS, view == View::Progress},
      {IDC_SCAN_SHOW_REPORT, view == View::Finish || view == View::Ended},
      {IDC_SCAN_BACK, (hasList && !phase) || view == View::Finish},
      {IDC_SCAN_NEXT, (hasList && !phase) || view == View::Choice},
      {IDCANCEL, view != View::Stopping},
  };
  for (const auto& [id, usable] : controls) {
    if (IsUsable(window, id) == usable) continue;
    return Format(usable ? "the control %d cannot be used. " : "the control %d is offered. ", id);
  }
  return {};
}

// Each row must belong to a different listed item, and each listed item must have a row. Outside
// the list and the results nothing is listed, so any row left in the control is a difference.
CString Page::CompareRows() {
  std::set<const Item*> seen;
  for (int row = 0, count = RowCount(list); row < count; ++row) {
    const Item* item = ItemOfRow(row);
    if (item == nullptr || !seen.insert(item).second) {
      return Format("the row of %s does not belong here. ", CellText(list, row, 0));
    }
    const CString cell = LastCell(row);
    if (!item->MayRead(cell)) return Format("%s reads \"%s\". ", item->object->path, cell);
  }
  for (const Item& item : items) {
    if (item.listed && !seen.contains(&item)) return Format("%s has no row. ", item.object->path);
  }
  return {};
}

CString Page::CompareSummary() const {
  if (view != View::Finish) return {};
  const auto left = std::ranges::count_if(
      items, [](const Item& item) { return item.fate != Fate::Done || item.outcome == kExclude; });
  // What has got another action than the last one chosen may count either way.
  const auto doubtful = std::ranges::count_if(items, [](const Item& item) {
    return item.fate == Fate::Done && item.action != ACTION_NONE && item.action != item.outcome;
  });
  const CString line = TextOf(GetDlgItem(window, IDC_SCAN_COUNTER_LINE));
  // With two items left and one doubtful, the line may say 2 or 3. With none left and one
  // doubtful, it may say that all have been handled or that 1 was not cleaned.
  for (auto count = left; count <= left + doubtful; ++count) {
    if (line.StartsWith(count == 0 ? CString(kNothingLeft) : Format(kLeftFormat, count))) return {};
  }
  return Format("%d items are left, but it says \"%s\". ", left, line);
}

}  // namespace test::model

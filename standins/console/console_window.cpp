/*
 * Ties a dialog to the neighbours and the module: it shows the module's texts and items, lets the
 * user provoke finds and restarts, and logs the outcome. Window messages come in through the
 * message map, while bus messages are seen by observers that post work to the mailbox. A command
 * that the map does not name is tried as a simulation, then as a module item. RefreshMenu builds a
 * whole new bar from the session's current items, and puts this off while a menu is open.
 */
#include "standins/console/console_window.h"

#include <algorithm>

#include "framework/format.h"
#include "framework/library.h"
#include "framework/path.h"
#include "standins/console/console_ids.h"
#include "standins/console/menu_bar.h"
#include "standins/services/samples.h"

namespace standin {
namespace {

constexpr UINT_PTR kStatisticsTimer = 1;
constexpr UINT kStatisticsPeriodMs = 1000;
constexpr int kTitleTenthsOfPoint = 90;
// Wine answers the cursor's position from its own record while the cursor has moved this recently.
constexpr DWORD kCursorRecordMs = 100;

constexpr char kHelpText[] =
    "This program stands in for the management console and the services around qvavmod.dll.\n\n"
    "The module adds its scan commands to the menu bar. The Simulate menu makes the anti-virus "
    "service report a find or ask for a restart.\n\n"
    "Nothing here is real malware. The service finds, and changes, only the harmless sample files "
    "in\n%s\nand it never restarts the computer.";

struct Simulation {
  UINT command;
  const char* fileName;  // With a place for a number, so that each find is a new one.
  SampleKind kind;
  const char* name;
  Trouble trouble = Trouble::None;
};

constexpr Simulation kSimulations[] = {
    {ID_REPORT_VIRUS, "greeting-%d.exe", SampleKind::Virus, "Sample.Trojan.Greeting"},
    {ID_REPORT_SPYWARE, "toolbar-%d.dll", SampleKind::Spyware, "SampleBar"},
    {ID_REPORT_RISKWARE, "remote-%d.exe", SampleKind::Riskware, "RemoteHelper"},
    {ID_REPORT_STUBBORN_VIRUS, "locked-%d.exe", SampleKind::Virus, "Sample.Stubborn.B",
     Trouble::Fails},
    {ID_REPORT_SLOW_VIRUS, "archive-%d.exe", SampleKind::Virus, "Sample.Worm.Snail", Trouble::Slow},
    {ID_REPORT_VIRUS_IN_USE, "resident-%d.exe", SampleKind::Virus, "Sample.Resident.C",
     Trouble::NeedsRestart},
};

// Setting the same text again would make it flicker.
void UpdateText(const Window& label, const CString& text) {
  if (label.GetText() != text) label.SetText(text);
}

}  // namespace

ConsoleWindow::ConsoleWindow(Mailbox& mailbox, Neighbours& neighbours, const Plugin& plugin)
    : CDialog(IDD_CONSOLE), mailbox(mailbox), neighbours(neighbours), plugin(plugin) {}

const MessageMap& ConsoleWindow::GetMessageMap() const {
  // The kAnyControl row is needed because CommandOf computes the ids of module items at run time.
  // The report commands use it too, and are looked up in kSimulations.
  static constexpr MessageEntry kEntries[] = {
      on::Command<&ConsoleWindow::OnClose>(IDCLOSE),
      on::Command<&ConsoleWindow::OnProperties>(IDC_CONSOLE_PROPERTIES),
      on::Command<&ConsoleWindow::OnRestoreSamples>(ID_CONSOLE_RESTORE_SAMPLES),
      on::Command<&ConsoleWindow::OnAskRestart>(ID_CONSOLE_ASK_RESTART),
      on::Command<&ConsoleWindow::OnHelp>(ID_CONSOLE_HELP),
      on::Command<&ConsoleWindow::OnOtherCommand>(MessageEntry::kAnyControl),
      on::Message<&ConsoleWindow::OnClose>(WM_CLOSE),
      on::Message<&ConsoleWindow::OnHelp>(WM_HELP),
      on::Message<&ConsoleWindow::OnEnterMenu>(WM_ENTERMENULOOP),
      on::Message<&ConsoleWindow::OnExitMenu>(WM_EXITMENULOOP),
      on::Message<&ConsoleWindow::OnCatchUpWithDisplay>(WM_CONSOLE_CATCH_UP),
      on::Timer<&ConsoleWindow::RefreshStatistics>(),
      on::CtlColor<&ConsoleWindow::OnCtlColor>(),
  };
  static const MessageMap map{&CDialog::GetMessageMap(), kEntries};
  return map;
}

bool ConsoleWindow::OnInitDialog() {
  Send(WM_SETICON, ICON_BIG, LoadIconA(GetOwnModule(), MAKEINTRESOURCEA(IDI_CONSOLE)));
  titleFont = CreatePointFont(kTitleTenthsOfPoint, "MS Shell Dlg", FW_BOLD);
  GetDlgItem(IDC_CONSOLE_TITLE).SetFont(titleFont.Get());
  GetDlgItem(IDC_CONSOLE_PROPERTIES).Enable(plugin.IsRunning());

  // Following comes before the first RefreshMenu, so that a session message that arrives between
  // the two still leads to a refresh.
  Follow(neighbours.session, &ConsoleWindow::OnSessionMessage);
  Follow(neighbours.flyer, &ConsoleWindow::OnFlyerMessage);
  Follow(neighbours.agent, &ConsoleWindow::OnAgentMessage);
  Follow(neighbours.service, &ConsoleWindow::OnServiceMessage);

  OnRestoreSamples();
  RefreshMenu();
  RefreshStatistics();
  SetTimer(GetSafeHwnd(), kStatisticsTimer, kStatisticsPeriodMs, nullptr);
  GotoDlgCtrl(GetDlgItem(plugin.IsRunning() ? IDC_CONSOLE_PROPERTIES : IDCLOSE));
  // False keeps the dialog manager from moving the focus that was just set.
  return false;
}

void ConsoleWindow::Follow(BusPeer& peer, void (ConsoleWindow::*handler)(const Message&)) {
  // The observer outlives this window, so only the posted work may touch it.
  peer.SetObserver([&box = mailbox, window = this, handler](const Message& message) {
    // The message is captured by value, since the work may run after the observer has returned.
    box.Post([window, handler, message] { (window->*handler)(message); });
  });
}

void ConsoleWindow::OnSessionMessage(const Message& /*message*/) { RefreshMenu(); }

void ConsoleWindow::OnFlyerMessage(const Message& message) {
  if (message.id == MSG_SHOW_FLYER) Log("The flyer target was asked to show its flyer.");
}

void ConsoleWindow::OnAgentMessage(const Message& message) {
  if (message.id == MSG_START_AUTOMATIC_UPDATE) Log("The update agent was asked for an update.");
}

void ConsoleWindow::OnServiceMessage(const Message& message) {
  if (message.id != MSG_RESTART_PROMPT_ANSWER) return;
  Log(WordAt(message.data, 0) != 0 ? "A restart was accepted. The stand-in restarts nothing."
                                   : "The restart was put off.");
}

void ConsoleWindow::OnProperties() {
  if (!plugin.ShowProperties()) Log("The module has no property sheet to show.");
}

void ConsoleWindow::OnRestoreSamples() {
  const CString& folder = neighbours.samplesFolder;
  const bool written = LayOutSamples(folder) && LayOutLingeringSamples(folder);
  Log(Format(written ? "The sample files are in %s." : "Cannot write to %s.", folder));
}

void ConsoleWindow::OnAskRestart() {
  Log(neighbours.service.AskForRestart()
          ? "The service asked for a restart. The module prompts once it has sent an action."
          : "The module did not take the request for a restart.");
}

void ConsoleWindow::OnHelp() {
  // F1 in the box itself comes here too.
  if (!IsEnabled()) return;
  MessageBoxA(GetSafeHwnd(), Format(kHelpText, neighbours.samplesFolder).GetString(),
              "About this console", MB_ICONINFORMATION);
}

bool ConsoleWindow::OnOtherCommand(WPARAM command, LPARAM /*control*/) {
  // The two kinds of id cannot clash: reports are 530 to 535, and CommandOf starts at 0x1000
  // (4096). When neither knows the id, the result is false.
  return ReportSample(LOWORD(command)) || SelectModuleItem(LOWORD(command));
}

bool ConsoleWindow::ReportSample(UINT command) {
  const Simulation* found = std::ranges::find(kSimulations, command, &Simulation::command);
  if (found == std::end(kSimulations)) return false;

  // One count serves all kinds and also rises when the write fails: after greeting-1.exe, a
  // spyware report makes toolbar-2.dll. It starts again with each window.
  const CString name = JoinPath("Incoming", Format(found->fileName, ++samplesReported));
  const CString path = JoinPath(neighbours.samplesFolder, name);
  if (!WriteSample(path, {found->kind, found->name, found->trouble})) {
    Log(Format("Cannot write %s.", path));
  } else if (neighbours.service.ReportRealTime(path)) {
    Log(Format("The service reported %s in %s.", found->name, name));
  } else {
    Log(Format("The module did not take the report of %s.", found->name));
  }
  // True also after a failure, which the log has told: the command was recognised and must not go
  // on to SelectModuleItem.
  return true;
}

bool ConsoleWindow::SelectModuleItem(UINT command) {
  // The items are read again, as they may have changed since the bar was made. An item that has
  // gone gives false; one that is now disabled is swallowed without a word.
  const std::vector<MenuItem> items = neighbours.session.Menu();
  const auto item = std::ranges::find(items, command, CommandOf);
  if (item == items.end()) return false;
  if (item->enabled && neighbours.session.Select(*item) != QVMA_OK) {
    Log(Format("The module did not take the command \"%s\".", item->label));
  }
  return true;
}

void ConsoleWindow::OnExitMenu() {
  menuOpen = false;
  // Posting lets the system finish with this message before the bar is replaced. If a menu is open
  // again by then, RefreshMenu only marks the bar stale once more.
  if (menuStale) mailbox.Post([this] { RefreshMenu(); });
}

// The display tells this thread of its window's place and focus later than the system does, and
// each time it does, the keyboard's state becomes the display's, on which a key that another
// program sent is up. Such a program asks this before it presses keys. A round trip to the display
// brings every event that it had sent before, and the thread then handles them.
LRESULT ConsoleWindow::OnCatchUpWithDisplay() {
  LASTINPUTINFO input{};
  input.cbSize = sizeof input;
  // After input this recent, GetCursorPos could be answered without the round trip, so the sender
  // has to ask again. The unsigned difference survives the wrap of the tick count: 0x10 -
  // 0xFFFFFFF0 is 0x20, or 32 ms.
  if (GetLastInputInfo(&input) == FALSE || GetTickCount() - input.dwTime <= kCursorRecordMs) {
    return FALSE;
  }
  // The position itself is not used; the call is made for its round trip. The wait after it has no
  // handles and a time-out of 0, so it does not block.
  POINT cursor{};
  GetCursorPos(&cursor);
  MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
  return TRUE;
}

HBRUSH ConsoleWindow::OnCtlColor(HDC dc, Window control, UINT /*request*/) {
  const int id = control.GetId();
  // This relies on the ids 510 to 513 staying consecutive: banner, icon, title and status. An id
  // placed among them would be painted as part of the banner.
  const bool onBanner = id >= IDC_CONSOLE_BANNER && id <= IDC_CONSOLE_STATUS;
  if (!onBanner) return reinterpret_cast<HBRUSH>(Default());
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  // A system brush, which belongs to the system and must not be deleted.
  return GetSysColorBrush(COLOR_WINDOW);
}

void ConsoleWindow::RefreshMenu() {
  // A menu must not be destroyed while the user is in it.
  menuStale = menuOpen;
  if (menuOpen) return;

  MenuHandle bar = MakeMenuBar(neighbours.session.Menu());
  if (!plugin.IsRunning()) EnableMenuItem(bar.Get(), IDC_CONSOLE_PROPERTIES, MF_GRAYED);
  // SetMenu does not destroy the bar it replaces, so this handle takes the old one and frees it on
  // return, when the window no longer uses it. The new bar is released to the window, which
  // destroys it when it closes.
  const MenuHandle previous(GetMenu(GetSafeHwnd()));
  SetMenu(GetSafeHwnd(), bar.Release());
}

void ConsoleWindow::RefreshStatistics() {
  const StatisticsTexts texts = plugin.ReadStatistics();
  UpdateText(GetDlgItem(IDC_CONSOLE_TITLE), texts.title);
  UpdateText(GetDlgItem(IDC_CONSOLE_STATUS), texts.status);
}

void ConsoleWindow::Log(const CString& text) const {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  const CString line = Format("%02d:%02d:%02d   %s", now.wHour, now.wMinute, now.wSecond, text);
  const Window list = GetDlgItem(IDC_CONSOLE_ACTIVITY);
  // LB_ADDSTRING returns the index of the new line, which LB_SETTOPINDEX then scrolls into view.
  list.Send(LB_SETTOPINDEX, list.Send(LB_ADDSTRING, 0, line.GetString()));
}

}  // namespace standin

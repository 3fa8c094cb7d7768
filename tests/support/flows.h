// The roads that a user takes through the real module, one step at a time. A step whose window does
// not come is not taken, and that fails no test: the driver decides what it means. For the test's
// own thread.
//
//   test::Flow flow(host, test::Road::Alert);
//   CHECK(flow.Run());
#pragma once

#include <array>
#include <functional>
#include <set>
#include <vector>

#include "tests/support/module_host.h"

namespace test {

enum class Road {
  Scan,        // Of the hard disks, cleaned automatically.
  FolderScan,  // Through the folder browser.
  Wizard,      // Item by item through every list, with the item menu, the details and the report.
  Alert,       // A virus, a spyware item and an exclusion.
  Restart,     // An alert whose action ends in the restart prompt.
  Update,
};

inline constexpr std::array kRoads = {Road::Scan,  Road::FolderScan, Road::Wizard,
                                      Road::Alert, Road::Restart,    Road::Update};

[[nodiscard]] CString NameOf(Road road);

// Waits until the service is idle and the module has taken in all that it was sent. False when a
// window is open then.
[[nodiscard]] bool WaitUntilQuiet(ModuleHost& host);

// Stops and starts the module, without the update reminder that an unfinished update would bring.
void StartAfresh(ModuleHost& host);

class Flow {
 public:
  // Lays out the road's samples in place of all others. The service must be idle.
  Flow(ModuleHost& host, Road road);
  Flow(const Flow&) = delete;
  Flow& operator=(const Flow&) = delete;

  // Reads the windows, and takes the next step if they allow it.
  bool Step();
  // Takes all steps that are left. False when one cannot be taken.
  [[nodiscard]] bool Run();

  [[nodiscard]] size_t StepCount() const { return steps.size(); }
  [[nodiscard]] size_t StepsTaken() const { return taken; }
  [[nodiscard]] bool IsAtEnd() const { return taken == steps.size(); }

  // Compares what the windows say was done with the files and the policy.
  void ReadWindows();
  // All steps are taken, and the windows have told of every success.
  [[nodiscard]] bool IsComplete() const;
  // What a window has said although it was not so.
  [[nodiscard]] std::vector<CString> Untruths() const { return {untruths.begin(), untruths.end()}; }

 private:
  struct Item {
    CString name;  // In lists and in the alert.
    CString path;
  };

  void PlanScan();
  void PlanFolderScan();
  void PlanWizard();
  void PlanAlert();
  void PlanRestart();
  void PlanUpdate();

  CString AddItem(const char* name, standin::SampleKind kind,
                  standin::Trouble trouble = standin::Trouble::None);
  void AddMenuStep(int order);
  void AddPresses(std::initializer_list<int> buttonIds);
  void AddPageEnd();
  void AddAlert(const CString& path, int radioId);

  void ReadPage(HWND page);
  void ReadBox(HWND box);
  void Judge(const CString& claim, bool holds);
  [[nodiscard]] bool HasBeen(const Item& item, const CString& outcome) const;

  ModuleHost& host;
  std::vector<Item> items;
  std::vector<std::function<bool()>> steps;
  size_t taken = 0;
  size_t expectedTruths = 0;
  bool scanStopped = false;
  std::set<CString> truths;
  std::set<CString> untruths;
};

}  // namespace test

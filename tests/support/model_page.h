// The model of one scan, of its page and of the user who walks through its wizard. For the test's
// own thread.
#pragma once

#include "tests/support/model_world.h"

namespace test::model {

class Page : public Party {
 public:
  // The service starts a full check, or else the scan of a target list.
  Page(World& world, uint32_t task, bool ofTargetList);

  [[nodiscard]] bool IsClosed() const { return view == View::Closed; }
  [[nodiscard]] size_t ItemsFound() const { return items.size(); }
  [[nodiscard]] size_t ItemsShown() const;

  [[nodiscard]] uint32_t Task() const override { return task; }
  void AddMoves(Moves& moves) override;
  [[nodiscard]] CString Compare() override;
  [[nodiscard]] std::optional<Ticket> Claim(const Object& object, uint32_t action) override;
  void OnAnnounced(Ticket ticket) override { busy |= ticket == awaited; }
  void OnAnswer(Ticket ticket, uint32_t action, bool succeeded) override;
  void OnTaskEnded(Ticket ticket) override;

 private:
  // The kinds are in the order of the wizard's steps.
  using Kind = standin::SampleKind;

  enum class View { Scanning, Stopping, Ended, Choice, List, Results, Progress, Finish, Closed };
  enum class Fate { Open, Asked, Unanswered, Failed, Refused, Done };

  struct Item {
    [[nodiscard]] Kind GetKind() const { return object->sample.kind; }
    // No action can be chosen for it any more.
    [[nodiscard]] bool IsSettled() const;
    [[nodiscard]] bool MayRead(const CString& cell) const;

    const Object* object;
    uint32_t action;  // What it is to get.
    Fate fate = Fate::Open;
    uint32_t outcome = standin::ACTION_NONE;  // What it has got, once it is done.
    Ticket firstValid = 0;             // The failure of an earlier request is not that of `action`.
    std::optional<uint32_t> choice{};  // In a list step.
    bool due = false;                  // The running phase must send it.
    bool listed = false;
    bool shown = false;  // Listed since it came.
  };

  void Note(const CString& step) const;

  void Detect();
  void EndScan();

  void Start();
  void Next();
  void Back();
  void Cancel();
  void Sort() const;
  void Choose(bool byMenu);
  [[nodiscard]] std::vector<int> SelectRows() const;
  [[nodiscard]] CString PressActionButton() const;
  [[nodiscard]] CString PickFromMenu(int row) const;

  [[nodiscard]] std::optional<Kind> FindKind(int from, int direction) const;
  // Back or Next as -1 or 1, towards the step of an item that has not been listed; 0 for none.
  [[nodiscard]] int WayToUnlisted() const;
  void GoOn(int from);
  void Show(View next);
  void ReadProposals();
  void ApplyList();
  bool StartAutomaticPhase();
  void BeginPhase(Kind ofKind);
  void EndPhaseIfOver();

  [[nodiscard]] Item* ItemOfRow(int row);
  [[nodiscard]] CString LastCell(int row) const;
  [[nodiscard]] CString CompareFrame() const;
  [[nodiscard]] CString CompareRows();
  [[nodiscard]] CString CompareSummary() const;

  World& world;
  const uint32_t task;
  const bool ofTargetList;
  HWND window = nullptr;
  HWND list = nullptr;

  std::vector<Item> items;
  View view = View::Scanning;
  Kind kind = Kind::Virus;  // Of the step.
  bool automatic = false;
  std::optional<Kind> phase;
  std::vector<size_t> requests;  // The item of each ticket.
  std::optional<Ticket> awaited;
  bool awaitedIsStopped = false;
  bool busy = false;  // The choice cannot be left while the task of a stopped request runs.
  // From then on the page is left only after each item has been listed.
  bool finishSeen = false;
};

}  // namespace test::model

/*
 * Tests the support helpers against real windows: mouse and keyboard input, waiting, pictures,
 * repaints, and the private registry and temporary folder. The harder cases concern windows whose
 * thread is late to paint. For these, BusyProbe and HeldPaint stop the window's own thread at a
 * chosen point, and events pass control between it and the test's thread, which meanwhile takes a
 * picture or asks for a repaint.
 */
#include <doctest/doctest.h>

#include <functional>

#include "framework/gdi.h"
#include "framework/scope_guard.h"
#include "framework/sync.h"
#include "framework/worker_thread.h"
#include "tests/support/controls.h"
#include "tests/support/input.h"
#include "tests/support/private_registry.h"
#include "tests/support/screen.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait.h"
#include "tests/support/window_finder.h"

TEST_CASE("real input reaches a window, and its pixels reach the screen") {
  constexpr int kBox = 10;
  constexpr int kEdit = 11;
  const HWND window = CreateWindowA("#32770", "Probe", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100,
                                    300, 200, nullptr, nullptr, nullptr, nullptr);
  // Set up before the first REQUIRE, which leaves the test by an exception when it fails; the
  // window is destroyed then too.
  const ScopeGuard destroy([window] { DestroyWindow(window); });
  const auto add = [window](const char* type, DWORD style, int top, int id) {
    return CreateWindowA(type, "", WS_CHILD | WS_VISIBLE | style, 10, top, 100, 20, window,
                         reinterpret_cast<HMENU>(id), nullptr, nullptr);
  };
  const HWND box = add(WC_BUTTONA, BS_AUTOCHECKBOX, 10, kBox);
  const HWND edit = add(WC_EDITA, 0, 40, kEdit);
  CHECK(test::WaitForWindowTitled("Probe") == window);
  CHECK(test::WaitForWindowHolding(kEdit) == window);

  test::ClickMouse(box);
  test::ClickMouse(edit);
  // Typed keys go to whichever window has the focus, so typing has to wait until the click has
  // moved it to the edit.
  REQUIRE(test::WaitUntil([&] { return test::FocusOf(window) == edit; }));
  test::TypeText("Ab1");
  CHECK(test::WaitUntil([&] { return test::TextOf(edit) == "Ab1"; }));
  // The box was clicked before the text was typed, so once the text has arrived that click has
  // been handled as well.
  CHECK(test::IsChecked(window, kBox));

  constexpr COLORREF kOrange = RGB(255, 128, 0);
  // Lies clear of both controls, which end at x = 110 and y = 60, so that neither paints over it.
  constexpr CRect kPatch(150, 100, 160, 105);
  FillSolidRect(CClientDC(window), kPatch, kOrange);
  CHECK(test::PixelAt(window, kPatch.TopLeft()) == kOrange);
  // The screen may show the drawing later than the window's own DC does, so the count is retried.
  // It must come to exactly 10 * 5 = 50 pixels, which also rules out orange elsewhere in the
  // window.
  CHECK(test::WaitUntil([&] {
    const test::Picture screen(CClientDC(nullptr), test::ScreenRectOf(window));
    return screen.Count(kOrange) == kPatch.Width() * kPatch.Height();
  }));
}

namespace {

// A window of the calling thread with a label that lies on a backdrop, which comes first and so
// paints first. Gives the label.
HWND AddLabelOnBackdrop(HFONT font) {
  const HWND window = CreateWindowA("#32770", "Probe", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100,
                                    300, 200, nullptr, nullptr, nullptr, nullptr);
  // Neither child has WS_CLIPSIBLINGS, so the backdrop does paint across the label's area, and
  // whichever of the two paints last is what shows there.
  CreateWindowA(WC_STATICA, "", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, 0, 0, 300, 200, window,
                nullptr, nullptr, nullptr);
  const HWND label = CreateWindowA(WC_STATICA, "Shown text", WS_CHILD | WS_VISIBLE, 10, 10, 150, 20,
                                   window, nullptr, nullptr, nullptr);
  SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return label;
}

// Holds a control's next paint between its being taken from the queue and begun, as a busy machine
// may: until a message is sent to the thread, which it then answers once the paint is done, or
// until told to go on.
struct HeldPaint {
  // The members are static because a window procedure is given no object of its own. The events
  // must be set before `armed` is, since the procedure uses them as soon as a paint arrives.
  static inline WNDPROC original = nullptr;
  static inline HANDLE taken = nullptr;
  static inline HANDLE goOn = nullptr;
  static inline HANDLE over = nullptr;
  static inline bool armed = false;

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT || !armed) {
      return CallWindowProcA(original, window, message, wParam, lParam);
    }
    // Disarmed first, so that one paint is held and later ones go straight through.
    armed = false;
    SetEvent(taken);
    // Ends when goOn is set, when a sent message is waiting, or when time runs out. The wait does
    // not take the message from the queue, so its sender stays blocked while the paint below is
    // done. MWMO_INPUTAVAILABLE makes a message that was already waiting count too.
    MsgWaitForMultipleObjectsEx(1, &goOn, test::kPatienceMs, QS_SENDMESSAGE, MWMO_INPUTAVAILABLE);
    const LRESULT result = CallWindowProcA(original, window, message, wParam, lParam);
    SetEvent(over);
    return result;
  }
};

// A label on a backdrop, on a thread that serves only sent messages, as a busy one does, until let
// paint what is due. `prepare` runs on that thread first.
class BusyProbe {
 public:
  explicit BusyProbe(const std::function<void(HWND)>& prepare = {}) {
    REQUIRE(owner.Start([this, prepare] {
      label = AddLabelOnBackdrop(font);
      if (prepare) prepare(GetParent(label));
      // The label is stored before this, and the constructor waits for it, so the test's thread
      // can read `label` once the probe is built.
      due.Set();
      // Paint messages are not sent but fetched from the queue, so what is due stays due until
      // LetPaint or the destructor sets `released`.
      std::ignore = WaitServingSentMessages(released.Get(), test::kPatienceMs);
      test::PumpMessages();
      painted.Set();
      // Keeps the window alive after painting, so that the test can still take pictures of it.
      // Destroying it is left to this thread, because a window can be destroyed only by the thread
      // that created it.
      std::ignore = WaitServingSentMessages(done.Get(), test::kPatienceMs);
      DestroyWindow(GetParent(label));
    }));
    REQUIRE(due.Wait(test::kPatienceMs));
  }
  BusyProbe(const BusyProbe&) = delete;
  BusyProbe& operator=(const BusyProbe&) = delete;
  ~BusyProbe() {
    // Both events are set, so the thread gets through its two waits even if LetPaint was never
    // called.
    released.Set();
    done.Set();
    std::ignore = owner.Join(test::kPatienceMs);
  }

  void LetPaint() const {
    // `released` and `painted` are manual-reset and stay set, so a second call returns at once.
    released.Set();
    REQUIRE(painted.Wait(test::kPatienceMs));
  }

  const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  HWND label = nullptr;

 private:
  const Event due = Event::ManualReset();
  const Event released = Event::ManualReset();
  const Event painted = Event::ManualReset();
  const Event done = Event::ManualReset();
  // Declared last, so that it is destroyed first, while the events that its thread waits on still
  // exist.
  WorkerThread owner;
};

}  // namespace

TEST_CASE("a picture of a control shows what stays once its window has repainted") {
  // The window has painted once, and is to paint again.
  const BusyProbe probe([](HWND window) {
    UpdateWindow(window);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  });

  // Taken while the repaint is still due and the thread answers nothing but sent messages. The
  // picture taken after LetPaint must equal it.
  const test::Picture picture = test::PictureOf(probe.label);
  probe.LetPaint();
  CHECK(test::ShowsText(picture, picture.Bounds(), probe.font, "Shown text"));
  CHECK(test::PictureOf(probe.label) == picture);
}

TEST_CASE("a repaint keeps the system's order when a control's thread has just taken its paint") {
  // Had the label's paint claimed the repaint, it would go before the backdrop's, and the backdrop
  // would cover it.
  const Event taken = Event::ManualReset();
  const Event goOn = Event::ManualReset();
  const Event over = Event::ManualReset();
  const Event done = Event::ManualReset();
  // Filled in before the thread starts, as the label's procedure runs there and signals through
  // these handles.
  HeldPaint::taken = taken.Get();
  HeldPaint::goOn = goOn.Get();
  HeldPaint::over = over.Get();
  HWND window = nullptr;
  HWND label = nullptr;
  const auto font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  WorkerThread owner;
  REQUIRE(owner.Start([&] {
    label = AddLabelOnBackdrop(font);
    window = GetParent(label);
    UpdateWindow(window);
    HeldPaint::original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(label, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HeldPaint::Procedure)));
    // Set on the window's own thread, the one that also reads it in the procedure, so a plain bool
    // is enough.
    HeldPaint::armed = true;
    // Only the label is invalidated, so it is the label's own paint that the procedure catches.
    InvalidateRect(label, nullptr, TRUE);
    const HANDLE end = done.Get();
    // With one handle, WAIT_OBJECT_0 + 1 means that messages have come in. The loop ends when
    // `done` is set or when nothing happens for kPatienceMs.
    while (MsgWaitForMultipleObjects(1, &end, FALSE, test::kPatienceMs, QS_ALLINPUT) ==
           WAIT_OBJECT_0 + 1) {
      test::PumpMessages();
    }
    DestroyWindow(window);
  }));
  // Runs however the test ends. goOn comes first because the thread may still be held inside the
  // paint, where it does not look at `done`. The join comes before the locals that the thread uses
  // by reference go away.
  const ScopeGuard end([&] {
    goOn.Set();
    done.Set();
    std::ignore = owner.Join(test::kPatienceMs);
  });
  // From here on the label's paint has been taken from the queue but not begun, which is the
  // moment under test.
  REQUIRE(taken.Wait(test::kPatienceMs));

  test::Repaint(window);
  // Frees the held paint in case no sent message has done so already.
  goOn.Set();
  REQUIRE(over.Wait(test::kPatienceMs));
  const test::Picture picture = test::PictureOf(label);
  CHECK(test::ShowsText(picture, picture.Bounds(), font, "Shown text"));
}

TEST_CASE("a screenshot shows what a busy window's thread still had to paint") {
  // The first paint is due. The screen stands still meanwhile, without the label.
  const BusyProbe probe;
  const HWND window = GetParent(probe.label);

  const CString file = "W:\\tour\\workshop-due-paint.bmp";
  test::Snapshot("workshop-due-paint", window);
  const std::optional<std::string> saved = test::ReadWholeFile(file);
  // Deleted before the REQUIRE below, so that a failing test does not leave the file in the tour
  // folder.
  DeleteFileA(file.GetString());
  probe.LetPaint();
  REQUIRE(saved);
  constexpr DWORD kScreenMs = 3000;
  // Once the thread has painted, the real screen must match the earlier screenshot byte for byte.
  // It is retried because the screen may lag behind the painting.
  CHECK(test::WaitUntil(
      [&] {
        const test::Picture screen(CClientDC(nullptr), test::ScreenRectOf(window));
        return screen.ToBitmapFile() == *saved;
      },
      kScreenMs));
}

TEST_CASE("the private registry and the temporary folder leave nothing behind") {
  // Asks the system directly and not the PrivateRegistry object, so it shows what any code in this
  // process would find.
  const auto machineHas = [](const char* key) {
    RegistryKey opened;
    return RegOpenKeyA(HKEY_LOCAL_MACHINE, key, opened.Receive()) == ERROR_SUCCESS;
  };
  // Kept outside the block, because the path is needed after the folder object is gone.
  CString folderPath;
  {
    const test::PrivateRegistry registry;
    registry.SetText("Software\\Probe", "Name", "value");
    CHECK(machineHas("Software\\Probe"));
    // A key that the machine has must be hidden meanwhile: the private registry replaces the
    // machine's and does not just add to it.
    CHECK_FALSE(machineHas("Software\\Microsoft"));
    CHECK(registry.GetText("Software\\Probe", "Name") == CString("value"));

    const test::TempFolder folder;
    folderPath = folder.Path();
    CHECK(test::ReadWholeFile(folder.AddFile("a\\b\\c.txt", "text")) == "text");
  }
  // Both objects are destroyed by now, so the probe key and the folder must be gone and the
  // machine's own keys visible again.
  CHECK_FALSE(machineHas("Software\\Probe"));
  CHECK(machineHas("Software\\Microsoft"));
  CHECK_FALSE(test::Exists(folderPath));
}

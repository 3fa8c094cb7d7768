// Counts what this process holds. Wine answers 0 to the usual calls for that, so these look at its
// own tables, and work nowhere else. For the test's own thread.
#pragma once

#include <doctest/doctest.h>

#include <functional>

namespace test {

struct Resources {
  int threads = 0;
  int kernelHandles = 0;
  int gdiObjects = 0;
  int heapBlocks = 0;  // Of the C runtime, which the module and the stand-ins share with the test.

  friend bool operator==(const Resources&, const Resources&) = default;
};

doctest::String toString(const Resources& resources);

constexpr Resources kNoLeaks;

[[nodiscard]] Resources CountResources();
[[nodiscard]] int CountThreads();
// Shows a container that grows within one block.
[[nodiscard]] int CountHeapBytes();

// The system keeps the device contexts that painting has used, and would add some for many rounds.
void FillDeviceContextCache();

// What `rounds` runs of `work` leave behind, after a first run that may fill caches:
//   CHECK(test::LeaksOf([&] { ... }) == test::kNoLeaks);
[[nodiscard]] Resources LeaksOf(const std::function<void()>& work, int rounds = 3);

}  // namespace test

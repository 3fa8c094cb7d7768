// For the bench. Speed is shown as the ratio of two measurements of one run, which holds on any
// machine; ./dev bench gathers all ratios into one table.
#pragma once

#include <functional>
#include <string_view>

namespace test {

class Stopwatch {
 public:
  [[nodiscard]] double Seconds() const;

 private:
  static double Now();

  double start = Now();
};

// The shortest of several runs, which is the one that the machine disturbed least.
[[nodiscard]] double BestSeconds(const std::function<void()>& work, int runs = 3);

enum class Better { Lower, Higher };

// Fails the case when `measured` is on the wrong side of `limit`. Missing `goal` is only shown.
void ReportRatio(std::string_view name, double measured, Better better, double limit, double goal);

}  // namespace test

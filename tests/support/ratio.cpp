/*
 * Times work with the performance counter and prints each ratio as one tab-separated line with its
 * limit, goal and verdict.
 */
#include "tests/support/ratio.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include "framework/win32.h"

namespace test {

double Stopwatch::Now() {
  LARGE_INTEGER ticks{};
  LARGE_INTEGER ticksPerSecond{};
  QueryPerformanceCounter(&ticks);
  QueryPerformanceFrequency(&ticksPerSecond);
  // Seconds from an arbitrary start, so only differences between two calls mean anything.
  return static_cast<double>(ticks.QuadPart) / static_cast<double>(ticksPerSecond.QuadPart);
}

double Stopwatch::Seconds() const { return Now() - start; }

double BestSeconds(const std::function<void()>& work, int runs) {
  // Any real time is smaller, so the first run replaces it. With no runs, infinity is returned.
  double best = std::numeric_limits<double>::infinity();
  for (int run = 0; run < runs; ++run) {
    const Stopwatch stopwatch;
    work();
    best = std::min(best, stopwatch.Seconds());
  }
  return best;
}

void ReportRatio(std::string_view name, double measured, Better better, double limit, double goal) {
  const bool lower = better == Better::Lower;
  const auto meets = [&](double mark) { return lower ? measured <= mark : measured >= mark; };
  const char* relation = lower ? "<=" : ">=";
  const char* verdict = "LIMIT MISSED";
  // With lower being better, a limit of 1 and a goal of 0.8, a ratio of 0.9 is "within the limit".
  // A ratio equal to a mark meets it.
  if (meets(limit)) verdict = meets(goal) ? "goal met" : "within the limit";

  // The line that scripts/bench_table.awk reads.
  const std::string title(name);
  std::printf("ratio\t%s\t%.3f\t%s %g\t%s %g\t%s\n", title.c_str(), measured, relation, limit,
              relation, goal, verdict);
  // Checked after printing, so that a missed limit still reaches the table.
  CHECK_MESSAGE(meets(limit), title);
}

}  // namespace test

// The entry point of every test program, the tour and the bench.

#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  // A failed assertion must end the test, not wait in a message box, and lose no output.
  _set_error_mode(_OUT_TO_STDERR);
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::setvbuf(stderr, nullptr, _IONBF, 0);

  doctest::Context context(argc, argv);
  context.setOption("no-breaks", true);
  return context.run();
}

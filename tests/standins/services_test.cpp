/*
 * Builds and destroys one test::Product, with no checks of its own.
 */
#include <doctest/doctest.h>
#include "tests/support/module_host.h"
TEST_CASE("x") { test::Product p; }

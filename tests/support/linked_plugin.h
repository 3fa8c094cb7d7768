// The plug-in object that is linked into the test program, started among its neighbours. It is for
// operations that cannot be reached from outside; `ModuleHost` is for all else.
#pragma once

#include <doctest/doctest.h>

#include "qvavmod/core/application.h"
#include "qvavmod/core/plugin.h"
#include "tests/support/product.h"
#include "tests/support/wait.h"

namespace test {

class LinkedPlugin : public Product {
 public:
  ~LinkedPlugin() { CHECK(CQvavmodApp::GetInstance().DestroyPlugin()); }

  void Start() {
    REQUIRE(plugin.StartPlugin());
    REQUIRE(WaitUntil([this] { return plugin.IsReady(); }));
  }

  QVMPropertiesDialog& plugin = CQvavmodApp::GetInstance().CreatePlugin();
};

}  // namespace test

// Names a class at run time and, where it allows that, makes an object of it.
#pragma once

#include <memory>

#include "framework/message_map.h"

struct CRuntimeClass {
  const char* className = "";
  std::unique_ptr<CCmdTarget> (*createObject)() = nullptr;
};

// The numbers, texts and damage that an attacker would choose, drawn from a seed. One thread uses
// each object.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

#include "standins/services/bytes.h"

namespace test {

class Mischief {
 public:
  explicit Mischief(uint32_t seed) : engine(seed) {}

  [[nodiscard]] uint32_t Below(uint32_t limit) { return engine() % limit; }
  [[nodiscard]] bool OneIn(uint32_t cases) { return Below(cases) == 0; }

  template <typename Value>
  [[nodiscard]] Value OneOf(std::initializer_list<Value> values) {
    return std::data(values)[Below(values.size())];
  }
  [[nodiscard]] const auto& Among(const auto& values) { return values[Below(std::size(values))]; }

  // Small, at the edge of some integer type, a few flags, or anything.
  [[nodiscard]] uint32_t Number();
  // Made of format characters, markers, separators and stray bytes; now and then very long.
  [[nodiscard]] std::string Text();

  // Most often the usual one.
  [[nodiscard]] uint32_t NumberOr(uint32_t usual) { return OneIn(4) ? Number() : usual; }
  [[nodiscard]] std::string TextOr(std::string_view usual);

  // Cuts, lengthens, overwrites or unterminates, once or a few times.
  void Damage(standin::Bytes& bytes);
  [[nodiscard]] std::string Damaged(std::string_view text);

 private:
  void DamageOnce(standin::Bytes& bytes);
  size_t ChooseOffset(const standin::Bytes& bytes);

  std::mt19937 engine;
};

}  // namespace test

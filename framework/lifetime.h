// Lets queued work find out whether the object that it was meant for is still there. The work must
// run on the thread that owns the object; it may be made and queued on any.
#pragma once

#include <memory>
#include <utility>

// A member of the object whose life it stands for.
class Lifetime {
 public:
  Lifetime() = default;
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  ~Lifetime() { *alive = false; }

  // The same work, which does nothing once this lifetime has ended.
  template <typename Work>
  [[nodiscard]] auto Guard(Work work) const {
    return [alive = alive, work = std::move(work)]() mutable {
      if (*alive) work();
    };
  }

 private:
  const std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

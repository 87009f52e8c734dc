#pragma once

#include <functional>
#include <vector>

namespace runtime {

// Work that must run when the main program has ended, before the units are finalised; the last
// registered runs first.
class ExitWork {
 public:
  void Add(std::function<void()> work) { work_.push_back(std::move(work)); }
  void Run();

 private:
  std::vector<std::function<void()>> work_;
};

}  // namespace runtime

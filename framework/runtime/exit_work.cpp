/*
 * Takes each piece of work off the list before running it, so work may add more.
 */
#include "runtime/exit_work.h"

namespace runtime {

void ExitWork::Run() {
  while (!work_.empty()) {
    std::function<void()> work = std::move(work_.back());
    work_.pop_back();
    work();
  }
}

}  // namespace runtime

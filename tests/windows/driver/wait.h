#pragma once

#include <windows.h>

#include <chrono>
#include <optional>

namespace driver {

using std::chrono::milliseconds;

// Polls `find` (returning std::optional<T>) every 10 ms until it yields a value, or until the
// time-out passes; returns the value, or nothing after the time-out. `find` runs at least once.
template <typename Find>
auto wait_for(Find find, milliseconds timeout) -> decltype(find()) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (auto found = find()) return found;
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    ::Sleep(10);
  }
}

// Polls `condition` every 10 ms until it holds or the time-out passes; returns whether it held.
template <typename Condition>
bool wait_until(Condition condition, milliseconds timeout) {
  return wait_for(
             [&]() -> std::optional<bool> {
               if (condition()) return true;
               return std::nullopt;
             },
             timeout)
      .has_value();
}

}  // namespace driver

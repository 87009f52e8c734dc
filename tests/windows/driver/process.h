#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "handle.h"
#include "wait.h"
#include "window.h"

namespace driver {

// A program started by a test. If the test has not seen it end, the destructor ends it, so that
// a failed test leaves nothing running on the shared display.
class Process {
 public:
  // Starts `program` (a Windows path, or a Unix path under Wine) with `arguments`.
  // With a show command (SW_...) the program gets it through STARTF_USESHOWWINDOW, as from a
  // shortcut; without one it starts as from a command line. With a position the program gets it
  // through STARTF_USEPOSITION, for the windows it lets the system place. Throws
  // std::system_error.
  static Process launch(const std::wstring& program, std::optional<WORD> show_command = {},
                        const std::wstring& arguments = {}, std::optional<POINT> position = {});

  Process(Process&&) noexcept = default;
  Process& operator=(Process&&) noexcept = default;
  ~Process();

  DWORD id() const { return id_; }

  // The process's top-level windows now (see top_level_windows).
  std::vector<WindowInfo> windows() const;

  // The first top-level window that satisfies `condition`, once one does; nothing after the
  // time-out.
  std::optional<WindowInfo> wait_for_window(const std::function<bool(const WindowInfo&)>& condition,
                                            milliseconds timeout) const;

  // Whether the program has come to wait for input (its start-up is over) within the time-out.
  bool wait_until_idle(milliseconds timeout) const;

  // The exit code once the process has ended; nothing if it still runs after the time-out.
  std::optional<DWORD> wait_for_exit(milliseconds timeout);

 private:
  Process(Handle process, DWORD id) : process_(std::move(process)), id_(id) {}

  Handle process_;
  DWORD id_ = 0;
};

}  // namespace driver

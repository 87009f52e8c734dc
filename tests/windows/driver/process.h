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

// A program started by a test or the benchmark. If the caller has not seen it end, the
// destructor ends it, so that a failed test leaves nothing running on the shared display.
class Process {
 public:
  // Starts `program` (as the build names it, see windows_path) with `arguments`.
  // With a show command (SW_...) the program gets it through STARTF_USESHOWWINDOW, as from a
  // shortcut; without one it starts as from a command line. With a position the program gets it
  // through STARTF_USEPOSITION, for the windows it lets the system place. Throws
  // std::system_error, which says so where the program needs administrator rights that this
  // process lacks.
  static Process launch(const std::wstring& program, std::optional<WORD> show_command = {},
                        const std::wstring& arguments = {}, std::optional<POINT> position = {});

  Process(Process&&) noexcept = default;
  Process& operator=(Process&&) noexcept = default;
  ~Process();

  DWORD id() const { return id_; }
  // The process handle, with all access.
  HANDLE handle() const { return process_.get(); }

  // The process's top-level windows now (see top_level_windows).
  std::vector<WindowInfo> windows() const;

  // The first top-level window that satisfies `condition`, once one does; nothing after the
  // time-out.
  std::optional<WindowInfo> wait_for_window(const std::function<bool(const WindowInfo&)>& condition,
                                            milliseconds timeout) const;

  // The process's visible top-level window of the class, once it shows one; null if the process
  // ends first or the time-out passes. It looks every millisecond, and each look is one cheap
  // query, so that the time it returns at is fit to measure start-up by.
  HWND wait_for_shown_window(const wchar_t* class_name, milliseconds timeout) const;

  // Whether the program has come to wait for input (its start-up is over) within the time-out.
  bool wait_until_idle(milliseconds timeout) const;

  // The exit code once the process has ended; nothing if it still runs after the time-out.
  std::optional<DWORD> wait_for_exit(milliseconds timeout) const;

 private:
  Process(Handle process, DWORD process_id) : process_(std::move(process)), id_(process_id) {}
  HWND shown_window(const wchar_t* class_name) const;

  Handle process_;
  DWORD id_ = 0;
};

// ERROR_ELEVATION_REQUIRED, which the MinGW-w64 headers lack: CreateProcess fails with it when
// the program's manifest requires administrator rights that the caller does not hold.
inline constexpr DWORD error_elevation_required = 740;

// Why a program could not be started, for the exception launch throws. Exposed for its tests.
std::string launch_failure_text(const std::wstring& program, DWORD error);

}  // namespace driver

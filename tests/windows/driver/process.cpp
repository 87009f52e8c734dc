/*
 * Starts a program, keeps its process handle and id, and answers questions about it by looking
 * through the desktop's windows or waiting on the handle. The open handle keeps the exit code
 * readable after the program ends, and keeps Windows from giving the id to another process
 * meanwhile. The destructor terminates a program that still runs.
 */
#include "process.h"

#include <system_error>

#include "text_encoding.h"
#include "top_level_windows.h"
#include "wine_paths.h"

namespace driver {

namespace {

// The quotes keep a program path with spaces in one piece: C:\a b\c.exe with -x gives "C:\a
// b\c.exe" -x. The arguments are added as they are, so the caller quotes those that need it.
std::wstring command_line(const std::wstring& program, const std::wstring& arguments) {
  std::wstring line = L"\"" + program + L"\"";
  if (!arguments.empty()) line += L" " + arguments;
  return line;
}

}  // namespace

std::string launch_failure_text(const std::wstring& program, DWORD error) {
  std::string text = "cannot start " + to_utf8(program);
  // The program's manifest requires administrator rights. Windows will not start it from a
  // process without them, and would drop the messages such a process sends to its windows.
  if (error == error_elevation_required) {
    text += ": it requires administrator rights; run the tests from an elevated prompt";
  }
  return text;
}

Process Process::launch(const std::wstring& program, std::optional<WORD> show_command,
                        const std::wstring& arguments, std::optional<POINT> position) {
  const std::wstring path = windows_path(program);
  // CreateProcessW may write to the command line it is given, so it gets a modifiable string, not
  // a constant.
  std::wstring line = command_line(path, arguments);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (show_command) {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = *show_command;
  }
  if (position) {
    // Added with |= so that a show command set above stays in force.
    startup.dwFlags |= STARTF_USEPOSITION;
    startup.dwX = static_cast<DWORD>(position->x);
    startup.dwY = static_cast<DWORD>(position->y);
  }
  PROCESS_INFORMATION started{};
  if (!::CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
    // Fetched first, before another call can replace the thread's last error.
    const DWORD error = ::GetLastError();
    throw std::system_error(static_cast<int>(error), std::system_category(),
                            launch_failure_text(path, error));
  }
  ::CloseHandle(started.hThread);
  // The Process takes over the process handle. The thread's handle is not needed, and closing it
  // does not stop the thread.
  return Process(Handle(started.hProcess), started.dwProcessId);
}

Process::~Process() {
  // A moved-from Process has no handle and nothing to end. The zero time-out only asks whether the
  // program has ended already. Otherwise the wait after TerminateProcess matters, because that
  // call returns before the process is gone.
  if (!process_ || ::WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0) return;
  ::TerminateProcess(process_.get(), 1);
  ::WaitForSingleObject(process_.get(), 5000);
}

std::vector<WindowInfo> Process::windows() const { return top_level_windows(id_); }

std::optional<WindowInfo> Process::wait_for_window(
    const std::function<bool(const WindowInfo&)>& condition, milliseconds timeout) const {
  return wait_for(
      [&]() -> std::optional<WindowInfo> {
        for (auto& window : windows()) {
          if (condition(window)) return window;
        }
        return std::nullopt;
      },
      timeout);
}

HWND Process::shown_window(const wchar_t* class_name) const {
  HWND window = nullptr;
  // Each search resumes behind the window found last, so windows of the same class that are hidden
  // or belong to other processes are passed over.
  while ((window = ::FindWindowExW(nullptr, window, class_name, nullptr)) != nullptr) {
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == id_ && ::IsWindowVisible(window)) return window;
  }
  return nullptr;
}

HWND Process::wait_for_shown_window(const wchar_t* class_name, milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (HWND window = shown_window(class_name)) return window;
    // Waiting on the process rather than sleeping ends the wait as soon as the process ends.
    if (::WaitForSingleObject(process_.get(), 1) == WAIT_OBJECT_0) return nullptr;
    // Tested after a look, so even a time-out of zero looks once.
    if (std::chrono::steady_clock::now() >= deadline) return nullptr;
  }
}

bool Process::wait_until_idle(milliseconds timeout) const {
  // Zero means idle. A time-out and a failed wait, as for a program without a message queue, both
  // give false.
  return ::WaitForInputIdle(process_.get(), static_cast<DWORD>(timeout.count())) == 0;
}

std::optional<DWORD> Process::wait_for_exit(milliseconds timeout) const {
  const auto limit = static_cast<DWORD>(timeout.count());
  if (::WaitForSingleObject(process_.get(), limit) != WAIT_OBJECT_0) return std::nullopt;
  // Asked only after the end: a running process would report STILL_ACTIVE (259), which looks like
  // an exit code.
  DWORD code = 0;
  ::GetExitCodeProcess(process_.get(), &code);
  return code;
}

}  // namespace driver

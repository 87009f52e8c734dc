#include "process.h"

#include <system_error>

#include "text_encoding.h"
#include "top_level_windows.h"
#include "wine_paths.h"

namespace driver {

namespace {

std::wstring command_line(const std::wstring& program, const std::wstring& arguments) {
  std::wstring line = L"\"" + program + L"\"";
  if (!arguments.empty()) line += L" " + arguments;
  return line;
}

}  // namespace

Process Process::launch(const std::wstring& program, std::optional<WORD> show_command,
                        const std::wstring& arguments, std::optional<POINT> position) {
  const std::wstring path = windows_path(program);
  std::wstring line = command_line(path, arguments);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (show_command) {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = *show_command;
  }
  if (position) {
    startup.dwFlags |= STARTF_USEPOSITION;
    startup.dwX = static_cast<DWORD>(position->x);
    startup.dwY = static_cast<DWORD>(position->y);
  }
  PROCESS_INFORMATION started{};
  if (!::CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
    throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                            "cannot start " + to_utf8(path));
  }
  ::CloseHandle(started.hThread);
  return Process(Handle(started.hProcess), started.dwProcessId);
}

Process::~Process() {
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

bool Process::wait_until_idle(milliseconds timeout) const {
  return ::WaitForInputIdle(process_.get(), static_cast<DWORD>(timeout.count())) == 0;
}

std::optional<DWORD> Process::wait_for_exit(milliseconds timeout) {
  const auto wait = static_cast<DWORD>(timeout.count());
  if (::WaitForSingleObject(process_.get(), wait) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  ::GetExitCodeProcess(process_.get(), &code);
  return code;
}

}  // namespace driver

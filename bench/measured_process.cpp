#include "measured_process.h"

#include <stdexcept>

#include "private_memory.h"

namespace {

// Generous bounds: a program that is not shown or gone by then is broken, not slow.
constexpr DWORD kShowTimeoutMs = 20000;
constexpr DWORD kIdleTimeoutMs = 10000;
constexpr DWORD kExitTimeoutMs = 10000;

// Polling at the timer's finest step costs the wineserver, which every process of the prefix
// shares, about a thousand requests a second: too few to slow the start-up being measured, yet
// fine enough for times of tens of milliseconds.
constexpr DWORD kPollIntervalMs = 1;

std::wstring QuotedCommandLine(const std::wstring& path, const std::wstring& argument) {
  return L"\"" + path + L"\" " + argument;
}

}  // namespace

MeasuredProcess::MeasuredProcess(const std::wstring& path, const std::wstring& argument) {
  std::wstring command_line = QuotedCommandLine(path, argument);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION created{};
  if (!CreateProcessW(path.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &created)) {
    throw std::runtime_error("cannot start a measured program");
  }
  CloseHandle(created.hThread);
  process_.reset(created.hProcess);
  process_id_ = created.dwProcessId;
}

MeasuredProcess::~MeasuredProcess() {
  if (WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_.get(), 1);
    WaitForSingleObject(process_.get(), kExitTimeoutMs);
  }
}

HWND MeasuredProcess::WaitUntilShown(const wchar_t* window_class) const {
  const ULONGLONG deadline = GetTickCount64() + kShowTimeoutMs;
  for (;;) {
    if (const HWND window = FindVisibleWindow(window_class)) return window;
    if (WaitForSingleObject(process_.get(), kPollIntervalMs) == WAIT_OBJECT_0) {
      throw std::runtime_error("a measured program ended before showing its window");
    }
    if (GetTickCount64() > deadline) {
      throw std::runtime_error("a measured program did not show its window");
    }
  }
}

HWND MeasuredProcess::FindVisibleWindow(const wchar_t* window_class) const {
  HWND window = nullptr;
  while ((window = FindWindowExW(nullptr, window, window_class, nullptr)) != nullptr) {
    DWORD owner_id = 0;
    GetWindowThreadProcessId(window, &owner_id);
    if (owner_id == process_id_ && IsWindowVisible(window)) return window;
  }
  return nullptr;
}

void MeasuredProcess::WaitUntilIdle() const {
  if (WaitForInputIdle(process_.get(), kIdleTimeoutMs) != 0) {
    throw std::runtime_error("a measured program did not become idle");
  }
}

std::size_t MeasuredProcess::PrivateCommittedBytes() const {
  return ::PrivateCommittedBytes(process_.get());
}

DWORD MeasuredProcess::CloseAndWait(HWND window) const {
  if (!PostMessageW(window, WM_CLOSE, 0, 0)) {
    throw std::runtime_error("cannot ask a measured program to close");
  }
  if (WaitForSingleObject(process_.get(), kExitTimeoutMs) != WAIT_OBJECT_0) {
    throw std::runtime_error("a measured program did not end after a close request");
  }
  DWORD exit_code = 0;
  GetExitCodeProcess(process_.get(), &exit_code);
  return exit_code;
}

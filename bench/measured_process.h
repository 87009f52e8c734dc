#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

#include "unique_handle.h"

// A program the benchmark starts, watches and closes. The timing is the caller's: each step
// returns as soon as the condition holds, so that the caller's clock brackets only the step.
class MeasuredProcess {
 public:
  // Starts the program with one argument, which tells its process apart from any other.
  MeasuredProcess(const std::wstring& path, const std::wstring& argument);
  // Ends the process if a measurement failed before it was closed.
  ~MeasuredProcess();
  MeasuredProcess(const MeasuredProcess&) = delete;
  MeasuredProcess& operator=(const MeasuredProcess&) = delete;

  // Waits until the process has a visible top-level window of the given class, and returns it.
  HWND WaitUntilShown(const wchar_t* window_class) const;
  // Waits until the process's main thread waits for input with nothing left to do.
  void WaitUntilIdle() const;
  // See private_memory.h.
  std::size_t PrivateCommittedBytes() const;
  // Asks the window to close and waits until the process has ended; returns its exit code.
  DWORD CloseAndWait(HWND window) const;

 private:
  HWND FindVisibleWindow(const wchar_t* window_class) const;

  UniqueHandle process_;
  DWORD process_id_ = 0;
};

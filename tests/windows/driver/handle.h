#pragma once

#include <windows.h>

#include <memory>

namespace driver {

struct HandleCloser {
  void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};

// Owns a kernel object handle (process, thread, file) and closes it once.
using Handle = std::unique_ptr<void, HandleCloser>;

}  // namespace driver

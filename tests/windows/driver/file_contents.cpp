/*
 * Reads a file through a Win32 handle in chunks of up to 4096 bytes until ReadFile fails or
 * delivers nothing, without asking for its size.
 */
#include "file_contents.h"

#include <windows.h>

#include "handle.h"

namespace driver {

std::string file_contents(const std::filesystem::path& file) {
  const HANDLE opened = ::CreateFileW(file.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
  std::string content;
  if (opened == INVALID_HANDLE_VALUE) return content;
  const Handle handle(opened);
  char buffer[4096];
  DWORD received = 0;
  while (::ReadFile(handle.get(), buffer, sizeof buffer, &received, nullptr) && received > 0) {
    // Takes just the bytes received, as a chunk may be short.
    content.append(buffer, received);
  }
  return content;
}

}  // namespace driver

#include "wine_paths.h"

#include <windows.h>

#include "text_encoding.h"

namespace driver {

namespace {

// Wine's own exports of kernel32; both return memory from the process heap.
using ToWindows = WCHAR*(CDECL*)(const char*);
using ToUnix = char*(CDECL*)(const WCHAR*);

template <typename Function>
Function wine_function(const char* name) {
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32"), name)));
}

}  // namespace

std::wstring windows_path(const std::wstring& path) {
  const auto to_windows = wine_function<ToWindows>("wine_get_dos_file_name");
  if (path.empty() || path.front() != L'/' || !to_windows) return path;
  WCHAR* converted = to_windows(to_utf8(path).c_str());
  if (!converted) return path;
  std::wstring result = converted;
  ::HeapFree(::GetProcessHeap(), 0, converted);
  return result;
}

std::string unix_path(const std::wstring& path) {
  const auto to_unix = wine_function<ToUnix>("wine_get_unix_file_name");
  if (!to_unix) return {};
  char* converted = to_unix(path.c_str());
  if (!converted) return {};
  std::string result = converted;
  ::HeapFree(::GetProcessHeap(), 0, converted);
  return result;
}

}  // namespace driver

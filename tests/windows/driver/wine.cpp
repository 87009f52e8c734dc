/*
 * Detects Wine by its exports and converts paths with two of them. They are looked up at run time,
 * because Windows does not have them and a program linked to them would not start there. A Wine
 * object is made only when both converters were found, so its methods call them unchecked.
 */
#include "wine.h"

#include "text_encoding.h"

namespace driver {

namespace {

template <typename Function>
Function exported(const wchar_t* module, const char* name) {
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(module), name)));
}

// Takes over a string Wine allocated on the process heap.
template <typename Char>
std::basic_string<Char> taken(Char* converted) {
  // A null result becomes the empty string that tells callers the path has no mapping.
  if (!converted) return {};
  std::basic_string<Char> result = converted;
  ::HeapFree(::GetProcessHeap(), 0, converted);
  return result;
}

}  // namespace

std::optional<Wine> Wine::find() {
  if (!exported<FARPROC>(L"ntdll", "wine_get_version")) return std::nullopt;
  const auto to_windows = exported<ToWindows>(L"kernel32", "wine_get_dos_file_name");
  const auto to_unix = exported<ToUnix>(L"kernel32", "wine_get_unix_file_name");
  if (!to_windows || !to_unix) return std::nullopt;
  return Wine(to_windows, to_unix);
}

std::wstring Wine::windows_path(const std::string& path) const {
  return taken(to_windows_(path.c_str()));
}

std::string Wine::unix_path(const std::wstring& path) const {
  return taken(to_unix_(path.c_str()));
}

}  // namespace driver

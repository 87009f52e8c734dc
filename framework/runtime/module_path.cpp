#include "runtime/module_path.h"

namespace runtime {

std::wstring ModulePath(HMODULE module) {
  // GetModuleFileNameW cuts the path to the buffer without saying how much it needs, so the
  // buffer grows until the path fits with room to spare.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace runtime

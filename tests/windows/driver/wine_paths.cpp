/*
 * Converts a path for Windows functions; a Unix path that cannot be mapped keeps its text, apart
 * from the slashes.
 */
#include "wine_paths.h"

#include <algorithm>

#include "text_encoding.h"
#include "wine.h"

namespace driver {

std::wstring windows_path(const std::wstring& path) {
  std::wstring result = path;
  if (const auto wine = Wine::find(); wine && path.starts_with(L'/')) {
    if (auto mapped = wine->windows_path(to_utf8(path)); !mapped.empty()) result = mapped;
  }
  std::replace(result.begin(), result.end(), L'/', L'\\');
  return result;
}

}  // namespace driver

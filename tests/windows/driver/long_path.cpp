/*
 * Puts the long-path prefix before a path or takes it off, as plain text.
 */
#include "long_path.h"

namespace driver {

namespace {

constexpr wchar_t kPrefix[] = L"\\\\?\\";

}  // namespace

std::wstring long_path(const std::wstring& path) { return kPrefix + path; }

std::wstring without_long_path_prefix(const std::wstring& path) {
  // The array's size counts its terminating null, so 5 - 1 leaves the 4 characters to drop.
  return path.starts_with(kPrefix) ? path.substr(std::size(kPrefix) - 1) : path;
}

}  // namespace driver

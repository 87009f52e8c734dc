#pragma once

#include <string>

namespace driver {

// The \\?\ form of a full path, which lifts the classic length limit of the file functions.
std::wstring long_path(const std::wstring& path);

// The path without a leading \\?\. Windows reports a module loaded through that form in it, Wine
// without it.
std::wstring without_long_path_prefix(const std::wstring& path);

}  // namespace driver

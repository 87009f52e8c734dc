#pragma once

#include <string>

namespace driver {

// A path as the build hands it to a test, as Windows functions take it: a Unix path (one that
// starts with '/', from a build on Linux) is mapped under Wine, and forward slashes become
// backslashes, which some functions (LoadLibraryEx among them) require.
std::wstring windows_path(const std::wstring& path);

}  // namespace driver

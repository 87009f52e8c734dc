#pragma once

#include <string>

namespace driver {

// Paths between the two file systems a test under Wine sees. The build hands tests Unix paths
// (the build runs on Linux); Windows functions need Windows paths.

// A Unix path (one that starts with '/') as a Windows path; any other path unchanged. Outside
// Wine a path is returned unchanged.
std::wstring windows_path(const std::wstring& path);

// The Unix path of a Windows path; empty outside Wine.
std::string unix_path(const std::wstring& path);

}  // namespace driver

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The form compiler keeps its text in UTF-8 throughout: its arguments, its diagnostics and the
// paths it writes into its outputs. A path takes the system's own form (UTF-16 on Windows) only
// where a file is opened, so no code page stands between a path and its file.

inline std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::u8string(utf8.begin(), utf8.end());
}

inline std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

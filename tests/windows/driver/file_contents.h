#pragma once

#include <filesystem>
#include <string>

namespace driver {

// The whole content of a file, read while others may write or delete it. A file that cannot be
// read gives what was read of it, possibly nothing: files under /proc have no size until read,
// and their process may vanish meanwhile.
std::string file_contents(const std::filesystem::path& file);

}  // namespace driver

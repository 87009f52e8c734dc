#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

// Unit6.form as the build compiled it, the same bytes the program carries as its resource.
inline std::vector<std::uint8_t> Unit6Binary() {
  std::ifstream file(QUORVANE_UNIT6_BINARY, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

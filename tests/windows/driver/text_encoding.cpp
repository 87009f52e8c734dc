/*
 * Converts wide text to UTF-8 in two calls, the first to measure and the second to write.
 */
#include "text_encoding.h"

#include <windows.h>

#include <cstddef>

namespace driver {

std::string to_utf8(std::wstring_view text) {
  // WideCharToMultiByte rejects a length of zero, so empty text is answered here.
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // With an explicit input length no terminating null is counted: the single character é gives 2.
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, result.data(),
                        static_cast<int>(result.size()), nullptr, nullptr);
  return result;
}

}  // namespace driver

#include "runtime/text_encoding.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Decoded {
  char32_t code = kReplacement;
  std::size_t length = 1;  // bytes taken
};

// The code point at the start of text; overlong forms, surrogates and values beyond U+10FFFF
// are not well-formed.
Decoded DecodeOne(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {lead, 1};
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || length > text.size()) return {};
  char32_t code = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[k]);
    if ((next & 0xC0) != 0x80) return {};
    code = (code << 6) | (next & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return {};
  return {code, length};
}

void Append(std::wstring& wide, char32_t code) {
  if (sizeof(wchar_t) == 2 && code > 0xFFFF) {
    code -= 0x10000;
    wide.push_back(static_cast<wchar_t>(0xD800 + (code >> 10)));
    wide.push_back(static_cast<wchar_t>(0xDC00 + (code & 0x3FF)));
  } else {
    wide.push_back(static_cast<wchar_t>(code));
  }
}

}  // namespace

std::wstring WidenAscii(std::string_view ascii) {
  std::wstring wide;
  wide.reserve(ascii.size());
  for (char c : ascii) wide.push_back(static_cast<unsigned char>(c));
  return wide;
}

std::string NarrowAscii(std::wstring_view ascii) {
  std::string narrow;
  narrow.reserve(ascii.size());
  for (wchar_t c : ascii)
    narrow.push_back(static_cast<std::uint32_t>(c) < 0x80 ? static_cast<char>(c) : '?');
  return narrow;
}

std::wstring WidenUtf8(std::string_view utf8) {
  std::wstring wide;
  while (!utf8.empty()) {
    const Decoded decoded = DecodeOne(utf8);
    Append(wide, decoded.code);
    utf8.remove_prefix(decoded.length);
  }
  return wide;
}

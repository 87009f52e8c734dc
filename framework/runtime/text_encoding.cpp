#include "runtime/text_encoding.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Decoded {
  char32_t code = kReplacement;
  std::size_t length = 1;  // bytes taken
  bool well_formed = false;
};

// The one definition of well-formed UTF-8, as the table of well-formed byte sequences gives it:
// no overlong forms (C0, C1, and E0 or F0 followed by too small a byte), no surrogates (ED A0 to
// ED BF), nothing beyond U+10FFFF (F4 90 and up, F5 to FF). Where no well-formed sequence starts,
// one byte is taken as U+FFFD.
Decoded DecodeOne(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t length = 0;
  unsigned char low = 0x80;  // the range of the second byte; the later ones are 80 to BF
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {};
  }
  if (text.size() < length) return {};
  char32_t code = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[k]);
    if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return {};
    code = (code << 6) | (next & 0x3F);
  }
  return {code, length, true};
}

// Calls visit with each code point of the text, U+FFFD for each byte that starts no well-formed
// sequence; stops early, returning false, where visit does.
template <class Visit>
bool ForEachCodePoint(std::string_view utf8, Visit visit) {
  while (!utf8.empty()) {
    const Decoded decoded = DecodeOne(utf8);
    if (!visit(decoded)) return false;
    utf8.remove_prefix(decoded.length);
  }
  return true;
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
  ForEachCodePoint(utf8, [&](const Decoded& decoded) {
    Append(wide, decoded.code);
    return true;
  });
  return wide;
}

bool IsValidUtf8(std::string_view text) {
  return ForEachCodePoint(text, [](const Decoded& decoded) { return decoded.well_formed; });
}

std::size_t Utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  ForEachCodePoint(utf8, [&](const Decoded& decoded) {
    units += decoded.code > 0xFFFF ? 2 : 1;
    return true;
  });
  return units;
}

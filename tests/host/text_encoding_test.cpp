#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/text_encoding.h"

namespace {

// The UTF-16 code units a text of wide characters takes, whatever the width of wchar_t.
std::size_t Utf16Units(const std::wstring& wide) {
  std::size_t units = 0;
  for (wchar_t c : wide) units += (static_cast<std::uint32_t>(c) >> 16) != 0 ? 2 : 1;
  return units;
}

// The three readings of UTF-8 agree: what is widened to U+FFFD is what is not well-formed, and the
// length in UTF-16 units is that of the widened text.
TEST(TextEncoding, WidensUtf8AndReplacesEachByteThatStartsNoWellFormedSequence) {
  const struct {
    std::string utf8;
    std::wstring wide;
  } cases[] = {
      {"", L""},
      {"Form6", L"Form6"},
      {"Gr\xC3\xBC\xC3\x9F"
       "e",
       L"Gr\u00FC\u00DFe"},
      {"\xE2\x82\xAC", L"\u20AC"},
      {"\xF0\x9F\x98\x80!", L"\U0001F600!"},  // a surrogate pair where wide characters are UTF-16
      {"\xF4\x8F\xBF\xBF", L"\U0010FFFF"},
      {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
      {"\x80", L"\uFFFD"},                                // a continuation byte alone
      {"a\xC3", L"a\uFFFD"},                              // cut short at the end
      {"\xC3(", L"\uFFFD("},                              // no continuation byte
      {"\xC0\x80", L"\uFFFD\uFFFD"},                      // overlong
      {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},            // a surrogate
      {"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
      {"\xF5\x80\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},  // likewise
      {"\xF8\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},  // F8 to FF start no sequence at all
      {"\xFC\x80\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\xFF", L"\uFFFD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WidenUtf8(c.utf8), c.wide) << testing::PrintToString(c.utf8);
    EXPECT_EQ(IsValidUtf8(c.utf8), c.wide.find(L'\uFFFD') == std::wstring::npos)
        << testing::PrintToString(c.utf8);
    EXPECT_EQ(Utf16Length(c.utf8), Utf16Units(c.wide)) << testing::PrintToString(c.utf8);
  }
}

TEST(TextEncoding, Utf8IsWellFormedOnlyWithoutOverlongFormsSurrogatesOrValuesBeyondU10FFFF) {
  for (std::string_view valid : {"", "abc", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                 "\xEF\xBF\xBF", "\xF4\x8F\xBF\xBF"}) {
    EXPECT_TRUE(IsValidUtf8(valid)) << valid;
  }
  const char* const invalid[] = {
      "\x80",              // a continuation byte alone
      "\xC3",              // a sequence cut short
      "\xE2\x82",          // likewise
      "\xC0\x80",          // overlong
      "\xE0\x80\x80",      // overlong
      "\xF0\x80\x80\x80",  // overlong
      "\xED\xA0\x80",      // a surrogate
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
      "\xF5\x80\x80\x80",  // likewise
      "\xF8\x90\x80\x80",  // no lead byte
      "\xC3\x28",          // a second byte that is no continuation
      "\xFF",
  };
  for (std::string_view text : invalid)
    EXPECT_FALSE(IsValidUtf8(text)) << testing::PrintToString(text);
}

TEST(TextEncoding, AsciiWidensByteForByteAndNarrowsWithAMarkForTheRest) {
  EXPECT_EQ(WidenAscii("std::bad_alloc"), L"std::bad_alloc");
  EXPECT_EQ(WidenAscii("\x7F"), L"\x7F");
  EXPECT_EQ(NarrowAscii(L"Unknown property Colour"), "Unknown property Colour");
  EXPECT_EQ(NarrowAscii(L"\u00C9t\u00E9"), "?t?");
}

}  // namespace

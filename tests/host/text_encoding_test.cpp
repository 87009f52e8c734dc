#include <gtest/gtest.h>

#include <string>

#include "runtime/text_encoding.h"

namespace {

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
      {"\xFF", L"\uFFFD"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WidenUtf8(c.utf8), c.wide) << testing::PrintToString(c.utf8);
}

TEST(TextEncoding, AsciiWidensByteForByteAndNarrowsWithAMarkForTheRest) {
  EXPECT_EQ(WidenAscii("std::bad_alloc"), L"std::bad_alloc");
  EXPECT_EQ(WidenAscii("\x7F"), L"\x7F");
  EXPECT_EQ(NarrowAscii(L"Unknown property Colour"), "Unknown property Colour");
  EXPECT_EQ(NarrowAscii(L"\u00C9t\u00E9"), "?t?");
}

}  // namespace

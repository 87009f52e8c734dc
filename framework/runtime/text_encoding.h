#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Names, type names and the C++ library's messages are ASCII: each byte is one character.
std::wstring WidenAscii(std::string_view ascii);
// For text known to be ASCII; any other character becomes "?".
std::string NarrowAscii(std::wstring_view ascii);

// UTF-8 is decoded in one place (text_encoding.cpp), so that what the stored form reader accepts,
// what a form's caption becomes and what a face name's length is measured in agree.

// Well-formed UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF.
bool IsValidUtf8(std::string_view text);

// UTF-8 into the platform's wide characters (UTF-16 on Windows). Each byte that starts no
// well-formed sequence becomes U+FFFD, so no input is lost silently or read past its end.
std::wstring WidenUtf8(std::string_view utf8);

// The number of UTF-16 code units the text becomes: a code point beyond U+FFFF takes a surrogate
// pair, and each byte that starts no well-formed sequence one U+FFFD.
std::size_t Utf16Length(std::string_view utf8);

#pragma once

#include <string>
#include <string_view>

// Names, type names and the C++ library's messages are ASCII: each byte is one character.
std::wstring WidenAscii(std::string_view ascii);
// For text known to be ASCII; any other character becomes "?".
std::string NarrowAscii(std::wstring_view ascii);

// UTF-8 into the platform's wide characters (UTF-16 on Windows). Each byte that starts no
// well-formed sequence becomes U+FFFD, so no input is lost silently or read past its end.
std::wstring WidenUtf8(std::string_view utf8);

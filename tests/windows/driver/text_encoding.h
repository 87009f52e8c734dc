#pragma once

#include <string>
#include <string_view>

namespace driver {

// Wide text as UTF-8, for messages and for the Unix side; the way back is WidenUtf8.
std::string to_utf8(std::wstring_view text);

}  // namespace driver

#pragma once

#include <string_view>

// The part of a Windows path after its last "\".
std::wstring_view FileNameOf(std::wstring_view path);

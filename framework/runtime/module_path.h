#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace runtime {

// The full path of a loaded module (null: the executable), however long it is.
std::wstring ModulePath(HMODULE module);

// The part of a path after its last "\".
std::wstring_view FileNameOf(std::wstring_view path);

}  // namespace runtime

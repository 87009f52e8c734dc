#pragma once

#include <windows.h>

#include <string>

namespace runtime {

// The full path of a loaded module (null: the executable), however long it is.
std::wstring ModulePath(HMODULE module);

}  // namespace runtime

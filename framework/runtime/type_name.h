#pragma once

#include <string>
#include <typeinfo>

// The source-level name of a class, e.g. "EReadError" or "std::bad_alloc".
std::wstring ReadableTypeName(const std::type_info& type);

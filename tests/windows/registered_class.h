#pragma once

#include <windows.h>

// Whether this process has a window class of that name registered.
inline bool ClassRegistered(const wchar_t* name) {
  WNDCLASSEXW description{};
  description.cbSize = sizeof description;
  return ::GetClassInfoExW(::GetModuleHandleW(nullptr), name, &description);
}

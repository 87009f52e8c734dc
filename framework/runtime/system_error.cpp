/*
 * Puts the last error code into text, reading it first because building strings could change it.
 */
#include "runtime/system_error.h"

#include <windows.h>

namespace runtime {

std::wstring SystemErrorText(const wchar_t* what) {
  const DWORD code = GetLastError();
  return std::wstring(what) + L" (system error " + std::to_wstring(code) + L")";
}

}  // namespace runtime

#pragma once

#include <windows.h>

#include "process.h"

namespace driver {

// The program's main window: the window of its main form, of class TForm6, once shown. The
// benchmark's hand-written windows take the same class name, so that one wait serves them all.
inline constexpr wchar_t main_window_class[] = L"TForm6";

inline HWND wait_for_main_window(const Process& program, milliseconds timeout) {
  return program.wait_for_shown_window(main_window_class, timeout);
}

}  // namespace driver

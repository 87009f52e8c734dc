#pragma once

#include <windows.h>

#include "wait.h"

namespace driver {

// Makes `window` the foreground window, as a test that types into it needs, and waits until the
// system says it is. Windows' foreground lock refuses SetForegroundWindow to a process that is
// not in the foreground, and a test started from a console (which may hold the foreground) is
// not: a press of the ALT key through SendInput first is one of the documented exceptions. Throws
// std::runtime_error if SendInput refuses the key (with GetLastError's code), or, naming the
// window that holds the foreground, if the window has not become the foreground within the
// time-out.
void bring_to_foreground(HWND window, milliseconds timeout);

}  // namespace driver

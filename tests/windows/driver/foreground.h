#pragma once

#include <windows.h>

#include "wait.h"

namespace driver {

// Makes `window` the foreground window, as a test that types into it needs, and waits until the
// system says it is. Windows' foreground lock refuses SetForegroundWindow to a process that is
// not in the foreground, unless it received the last input event: a test started from a console
// (which may hold the foreground) gets that right with an input event of no effect first. Throws
// std::runtime_error, naming the window that holds the foreground, if the window has not become
// the foreground within the time-out.
void bring_to_foreground(HWND window, milliseconds timeout);

}  // namespace driver

#pragma once

#include <windows.h>

// Messages the loop-error test program's form answers by raising.
constexpr UINT kRaiseChain = WM_APP + 1;        // an exception wrapping a chain of inner ones
constexpr UINT kRaiseAbort = WM_APP + 2;        // EAbort
constexpr UINT kRaiseOutOfMemory = WM_APP + 3;  // an exception of the C++ library

// Failures that come back by themselves, turned on (wparam 1) or off (0): the form's painting,
// which it asks for again at once, and a timer that ticks every 10 ms.
constexpr UINT kFailPainting = WM_APP + 4;
constexpr UINT kFailTicking = WM_APP + 5;
// Answered with how many times those have failed so far.
constexpr UINT kCountRepeatedFailures = WM_APP + 6;

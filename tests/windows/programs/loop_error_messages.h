#pragma once

#include <windows.h>

// Messages the loop-error test program's form answers by raising.
constexpr UINT kRaiseChain = WM_APP + 1;        // an exception wrapping a chain of inner ones
constexpr UINT kRaiseAbort = WM_APP + 2;        // EAbort
constexpr UINT kRaiseOutOfMemory = WM_APP + 3;  // an exception of the C++ library

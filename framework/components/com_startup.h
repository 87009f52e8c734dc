#pragma once

#include "runtime/units.h"

// The unit that makes Application.Initialize set up COM on the main thread, as a single-threaded
// apartment, and takes it down again at exit.
extern const runtime::Unit kComStartupUnit;

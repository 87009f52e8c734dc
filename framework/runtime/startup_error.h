#pragma once

#include <exception>

namespace runtime {

// Shows the "Application Error" box for an exception that escaped a unit's initialiser, the main
// program, the exit work or a unit's finaliser, naming its class, the module it was raised in and
// the offset into that module. A failure while it reports is swallowed: the exit code tells.
void ReportStartupError(std::exception_ptr error) noexcept;

}  // namespace runtime

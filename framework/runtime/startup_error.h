#pragma once

#include <exception>

namespace runtime {

// Shows the "Application Error" box for an exception that escaped the main program, naming its
// class, the module it was raised in and the offset into that module.
void ReportStartupError(std::exception_ptr error) noexcept;

}  // namespace runtime

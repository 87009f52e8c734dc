#pragma once

#include <string>

#include "wait.h"
#include "wine.h"

namespace driver {

// Runs a /bin/sh script on the Unix side of Wine and returns what it printed (stdout and
// stderr). Wine starts Unix programs through CreateProcess, but gives no handle to wait on and
// does not connect them to Windows pipes, so the script's output goes to a file that appears
// under its final name once the script is done. Throws std::runtime_error after the time-out.
std::string run_unix_shell(const Wine& wine, const std::string& script, milliseconds timeout);

}  // namespace driver

#pragma once

// Points this executable's import of `function` from `dll` at `replacement`, so that a test
// program can make a system call fail on demand; false if the executable does not import it.
bool ReplaceImport(const char* dll, const char* function, const void* replacement);

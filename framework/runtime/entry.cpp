#include <windows.h>

#include "runtime/program.h"

// The process's entry point: everything the program does happens inside Execute.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { runtime::Execute(runtime::kMainProgram); }

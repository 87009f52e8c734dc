/*
 * Splits the process's own command line by the shell's rules and copies one argument before
 * freeing the array.
 */
#include "command_line.h"

#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

std::wstring CommandLineArgument(int position) {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::wstring argument = arguments && position < count ? arguments[position] : L"";
  LocalFree(arguments);
  return argument;
}

#pragma once

#include <string>

// The program's argument at this position (1 is the first after the program's name); empty if the
// command line has fewer.
std::wstring CommandLineArgument(int position);

#pragma once

#include <filesystem>
#include <string>
#include <vector>

// What a program that ran to its end left: its exit code (-1 when it could not be started or did
// not end normally) and everything it wrote to its standard output and error, interleaved as
// written, with line ends as "\n".
struct ChildOutcome {
  int exit_code = -1;
  std::string output;
};

// Runs the program with these arguments (UTF-8), each passed to it as one argument whatever it
// holds, and waits for its end. No shell is involved.
ChildOutcome RunChild(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments);

#if defined(_WIN32)
// The same with the arguments as Windows hands them over, in UTF-16, which can hold what no UTF-8
// does: a lone surrogate.
ChildOutcome RunChild(const std::filesystem::path& program,
                      const std::vector<std::wstring>& arguments);
#endif

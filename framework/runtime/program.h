#pragma once

#include <functional>
#include <span>

#include "runtime/units.h"

namespace runtime {

// A main program: the units it uses and its block of statements.
struct Program {
  std::span<const Unit* const> uses;
  void (*block)() = nullptr;
};

// Defined by the main program that is linked in; the entry point runs it.
extern const Program kMainProgram;

// Runs the program's life in order: initialises its units and runs its block inside one
// protected region, then runs the registered exit work and finalises the units. An exception that
// leaves any of these, or any one unit's finaliser, is reported in the start-up error box and
// makes the exit code 1. Returns
// the exit code; the units are finalised and the exit work is done, so a test can run a program's
// life in its own process, as the entry point runs it.
unsigned RunProgram(const Program& program);

// Runs the program's life and ends the process with its exit code.
[[noreturn]] void Execute(const Program& program);

// Registers work to run after the main program's block, before the units are finalised. Only
// while RunProgram runs: raises otherwise.
void AddExitWork(std::function<void()> work);

}  // namespace runtime

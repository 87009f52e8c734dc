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
// protected region, then runs the registered exit work, finalises the units and ends the
// process. An exception that leaves the region is reported and makes the exit code 1.
[[noreturn]] void Execute(const Program& program);

// Registers work to run after the main program's block, before the units are finalised.
void AddExitWork(std::function<void()> work);

}  // namespace runtime

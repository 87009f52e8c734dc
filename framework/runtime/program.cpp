#include "runtime/program.h"

#include <windows.h>

#include <exception>

#include "runtime/exception.h"
#include "runtime/exit_work.h"
#include "runtime/startup_error.h"

namespace runtime {
namespace {

// The exit work of the program whose life RunProgram is running; null outside it.
ExitWork* exit_work = nullptr;

// Runs one stage of the exit; a failure there is reported like a start-up failure, and the
// remaining stages still run so that every unit gets its chance to clean up.
template <class Stage>
void RunGuarded(Stage stage, UINT& exit_code) noexcept {
  try {
    stage();
  } catch (...) {
    ReportStartupError(std::current_exception());
    exit_code = 1;
  }
}

}  // namespace

void AddExitWork(std::function<void()> work) {
  if (!exit_work) Raise<Exception>(L"Exit work can only be registered while a program runs");
  exit_work->Add(std::move(work));
}

unsigned RunProgram(const Program& program) {
  ExitWork work;
  exit_work = &work;
  UnitTable units;
  UINT exit_code = 0;
  RunGuarded(
      [&] {
        units.Initialize(program.uses);
        program.block();
      },
      exit_code);
  RunGuarded([&] { work.Run(); }, exit_code);
  RunGuarded([&] { units.Finalize(); }, exit_code);
  exit_work = nullptr;
  return exit_code;
}

void Execute(const Program& program) { ExitProcess(RunProgram(program)); }

}  // namespace runtime

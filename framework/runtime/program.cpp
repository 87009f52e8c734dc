#include "runtime/program.h"

#include <windows.h>

#include <exception>
#include <utility>

#include "runtime/exception.h"
#include "runtime/exit_work.h"
#include "runtime/startup_error.h"

namespace runtime {
namespace {

// The exit work of the program whose life RunProgram is running; null outside it.
ExitWork* exit_work = nullptr;

// Runs one stage of the program's life; a failure there goes to `failed`, and the later stages
// still run, so that every unit gets its chance to clean up.
template <class Stage, class Failed>
void RunGuarded(Stage stage, Failed failed) noexcept {
  try {
    stage();
  } catch (...) {
    failed(std::current_exception());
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
  // Each failure is reported as it happens, a failing unit finaliser's among them.
  const auto failed = [&exit_code](std::exception_ptr error) {
    ReportStartupError(std::move(error));
    exit_code = 1;
  };
  RunGuarded(
      [&] {
        units.Initialize(program.uses);
        program.block();
      },
      failed);
  RunGuarded([&] { work.Run(); }, failed);
  units.Finalize(failed);
  exit_work = nullptr;
  return exit_code;
}

void Execute(const Program& program) { ExitProcess(RunProgram(program)); }

}  // namespace runtime

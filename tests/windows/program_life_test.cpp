// A program's life run in the test's own process, on the path the entry point takes: the units
// initialised from the unit table, the main form created and shown, the loop ended by closing the
// main form, then the exit work and the finalisation; only the end of the process is left out.
// An exception is reported by whichever of the two catching places it reaches first: the window
// procedure when a handler raises, whenever that is; the program's life for everything else.

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "components/application.h"
#include "driver/message_box.h"
#include "driver/wait.h"
#include "program_life_form.h"
#include "runtime/exception.h"
#include "runtime/program.h"

namespace {

using namespace std::chrono_literals;

TLifeForm* LifeForm = nullptr;
bool main_program_fails = false;

const runtime::Unit* const kApplicationUses[] = {&kApplicationUnit};

// Initialised after the application, so finalised before it.
constinit const runtime::Unit kWatchUnit{kApplicationUses, [] { life::Note(L"unit initialized"); },
                                         [] { life::Note(L"unit finalized"); }};

bool finalizers_fail = false;

void FinalizeOrFail(const wchar_t* unit) {
  if (!finalizers_fail) return;
  life::Note(std::wstring(unit) + L" unit fails to finalize");
  Raise<Exception>(L"The unit fails to finalize");
}

// Initialised after the watch unit, so finalised before it, the second first.
constinit const runtime::Unit kFirstFailingUnit{kApplicationUses, nullptr,
                                                [] { FinalizeOrFail(L"first"); }};
constinit const runtime::Unit kSecondFailingUnit{kApplicationUses, nullptr,
                                                 [] { FinalizeOrFail(L"second"); }};

void Main() {
  life::Note(L"main program started");
  Application->Initialize();
  Application->SetMainFormOnTaskBar(true);
  Application->CreateForm<TLifeForm>(LifeForm);
  if (main_program_fails) Raise<Exception>(L"The main program fails");
  Application->Run();
  life::Note(L"main program ended");
}

const runtime::Unit* const kUses[] = {&kWatchUnit, &kFirstFailingUnit, &kSecondFailingUnit};

constinit const runtime::Program kProgram{kUses, &Main};

// The user, acting from a thread of its own while the program's life runs: closes the main form
// from its system menu once it is shown, and answers each message box with OK, noting its caption.
class User {
 public:
  User() : thread_([this] { Act(); }) {}
  ~User() {
    done_ = true;
    thread_.join();
  }
  User(const User&) = delete;
  User& operator=(const User&) = delete;

 private:
  void Act() {
    bool closed = false;
    while (!done_) {
      if (auto box = driver::ShownMessageBox::find(::GetCurrentProcessId())) {
        life::Note(L"box " + box->caption());
        box->press(IDOK);
        driver::wait_until([&] { return !::IsWindow(box->handle()); }, 10s);
        continue;
      }
      HWND form = ::FindWindowW(L"TLifeForm", nullptr);
      if (!closed && form && ::IsWindowVisible(form)) {
        ::PostMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0);
        closed = true;
      }
      ::Sleep(10);
    }
  }

  std::atomic<bool> done_{false};
  std::thread thread_;
};

struct LifeCase {
  const char* name;
  UINT form_fails_at;
  bool main_program_fails;
  bool finalizers_fail;
  unsigned exit_code;
  std::vector<std::wstring> events;
};

void PrintTo(const LifeCase& c, std::ostream* out) { *out << c.name; }

class ProgramLife : public testing::TestWithParam<LifeCase> {};

TEST_P(ProgramLife, RunsInTheTestsOwnProcessAsTheEntryPointRunsIt) {
  const LifeCase& c = GetParam();
  life::events.clear();
  life::form_fails_at = c.form_fails_at;
  main_program_fails = c.main_program_fails;
  finalizers_fail = c.finalizers_fail;
  unsigned exit_code = 0;
  {
    User user;
    exit_code = runtime::RunProgram(kProgram);
  }
  EXPECT_EQ(exit_code, c.exit_code);
  EXPECT_EQ(life::events, c.events);
  EXPECT_EQ(Application, nullptr);
  EXPECT_FALSE(::FindWindowW(L"TLifeForm", nullptr));
}

// The application's title, which captions the box of an error raised by a handler, comes from
// the test program's file name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramLife,
    testing::Values(
        LifeCase{"ClosedByTheUser",
                 0,
                 false,
                 false,
                 0,
                 {L"unit initialized", L"main program started", L"window shown",
                  L"main program ended", L"window destroyed", L"form freed", L"unit finalized"}},
        // Before the loop: the window procedure reports it, and the program goes on.
        LifeCase{"HandlerFailsWhileTheMainFormIsShown",
                 WM_SHOWWINDOW,
                 false,
                 false,
                 0,
                 {L"unit initialized", L"main program started", L"window shown",
                  L"box program_life_test", L"main program ended", L"window destroyed",
                  L"form freed", L"unit finalized"}},
        // In the exit work: the window procedure reports it, and the exit goes on; the
        // exit code stays 0.
        LifeCase{
            "HandlerFailsWhileTheFormsAreFreed",
            WM_DESTROY,
            false,
            false,
            0,
            {L"unit initialized", L"main program started", L"window shown", L"main program ended",
             L"window destroyed", L"box program_life_test", L"form freed", L"unit finalized"}},
        // Outside any handler: the start-up box, then the exit code 1. The forms, which
        // no Run registered for the exit work, are freed with the application, and
        // their handlers are still reported.
        LifeCase{"MainProgramFailsBeforeTheLoop",
                 WM_DESTROY,
                 true,
                 false,
                 1,
                 {L"unit initialized", L"main program started", L"box Application Error",
                  L"unit finalized", L"window destroyed", L"box program_life_test", L"form freed"}},
        // Outside any handler, at the exit: each failing finaliser its own start-up
        // box, and the units after it are still finalised.
        LifeCase{"TwoFinalisersFail",
                 0,
                 false,
                 true,
                 1,
                 {L"unit initialized", L"main program started", L"window shown",
                  L"main program ended", L"window destroyed", L"form freed",
                  L"second unit fails to finalize", L"box Application Error",
                  L"first unit fails to finalize", L"box Application Error", L"unit finalized"}}),
    [](const testing::TestParamInfo<LifeCase>& tested) { return tested.param.name; });

// Nothing of one life (the application, a window class, the exit work) is in the way of the next.
TEST(ProgramLives, FollowOneAnotherInOneProcess) {
  life::form_fails_at = 0;
  main_program_fails = false;
  finalizers_fail = false;
  for (int pass = 1; pass <= 2; ++pass) {
    life::events.clear();
    User user;
    EXPECT_EQ(runtime::RunProgram(kProgram), 0u) << "life " << pass;
  }
}

TEST(ProgramLives, ExitWorkIsRefusedOutsideAProgramsLife) {
  EXPECT_THROW(runtime::AddExitWork([] {}), Exception);
}

}  // namespace

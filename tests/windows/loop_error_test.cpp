// An exception raised while the message loop handles a message is reported in one box captioned
// with the application title, and the program goes on; EAbort is reported by nobody. A failure
// that comes back while its box is open opens no second box.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <ostream>

#include "driver/message_box.h"
#include "driver/process.h"
#include "driver/scratch_folder.h"
#include "programs/loop_error_messages.h"
#include "runtime/text_encoding.h"

namespace {

using namespace std::chrono_literals;

// Posts a message to the form and returns the error box it leads to, closed again.
struct Report {
  std::wstring caption;
  std::wstring text;
};

std::optional<Report> ReportFor(driver::Process& process, HWND form, UINT message) {
  ::PostMessageW(form, message, 0, 0);
  auto box = driver::wait_for([&] { return driver::ShownMessageBox::find(process.id()); }, 10s);
  if (!box) return std::nullopt;
  Report report{box->caption(), box->text()};
  box->press(IDOK);
  driver::wait_until([&] { return !driver::ShownMessageBox::find(process.id()); }, 10s);
  return report;
}

class LoopErrors : public testing::Test {
 protected:
  void Start(const std::wstring& program) {
    process_.emplace(driver::Process::launch(program));
    form_ = process_->wait_for_shown_window(L"TRaisingForm", 20s);
    ASSERT_TRUE(form_) << "no form";
  }

  void CloseAndExpectExitCodeZero() {
    driver::request_close(form_);
    EXPECT_EQ(process_->wait_for_exit(20s), 0u);
  }

  // Sends the form a message and returns its answer.
  LRESULT Send(UINT message, WPARAM wparam = 0) {
    DWORD_PTR answer = 0;
    EXPECT_TRUE(::SendMessageTimeoutW(form_, message, wparam, 0, SMTO_ABORTIFHUNG, 5000, &answer))
        << "the form does not answer";
    return static_cast<LRESULT>(answer);
  }

  std::size_t ShownMessageBoxes() const {
    std::size_t shown = 0;
    for (const auto& window : process_->windows()) {
      if (window.class_name == L"#32770" && window.visible) ++shown;
    }
    return shown;
  }

  std::optional<driver::Process> process_;
  HWND form_ = nullptr;
};

TEST_F(LoopErrors, EachIsShownOnceWithTheInnermostMessageAndTheProgramGoesOn) {
  ASSERT_NO_FATAL_FAILURE(Start(LOOP_ERROR_PROGRAM_PATH));

  auto chained = ReportFor(*process_, form_, kRaiseChain);
  ASSERT_TRUE(chained) << "no box for an exception";
  EXPECT_EQ(chained->caption, L"Looperrorprogram");
  EXPECT_EQ(chained->text, L"Innermost cause.");

  auto library = ReportFor(*process_, form_, kRaiseOutOfMemory);
  ASSERT_TRUE(library) << "no box for an exception of the C++ library";
  // The C++ library's own message, whichever library built the program and this test; each
  // ends in a letter, so the box adds a full stop.
  EXPECT_EQ(library->text, WidenAscii(std::bad_alloc().what()) + L".");

  // Still answering after both.
  DWORD_PTR answer = 0;
  EXPECT_TRUE(::SendMessageTimeoutW(form_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer));
  CloseAndExpectExitCodeZero();
}

TEST_F(LoopErrors, AbortIsSilent) {
  ASSERT_NO_FATAL_FAILURE(Start(LOOP_ERROR_PROGRAM_PATH));

  // Messages are handled in order: if the abort showed a box, it would be the first one seen.
  ::PostMessageW(form_, kRaiseAbort, 0, 0);
  auto next = ReportFor(*process_, form_, kRaiseChain);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->text, L"Innermost cause.");
  CloseAndExpectExitCodeZero();
}

struct RepeatedCase {
  const char* name;
  UINT fail;  // turns the failure on (1) and off (0)
  const wchar_t* text;

  friend void PrintTo(const RepeatedCase& c, std::ostream* out) { *out << c.name; }
};

class RepeatedFailure : public LoopErrors, public testing::WithParamInterface<RepeatedCase> {};

// The box's own loop dispatches the form's messages: the repaint that is still due, the timer's
// next tick. Each fails again there, and is answered, but shows nothing while the box is open.
TEST_P(RepeatedFailure, ShowsOneBoxWhileItIsOpen) {
  ASSERT_NO_FATAL_FAILURE(Start(LOOP_ERROR_PROGRAM_PATH));

  ::PostMessageW(form_, GetParam().fail, 1, 0);
  auto box = driver::wait_for([&] { return driver::ShownMessageBox::find(process_->id()); }, 10s);
  ASSERT_TRUE(box) << "no box";
  EXPECT_EQ(box->text(), GetParam().text);
  for (int round = 1; round <= 3; ++round) {
    const LRESULT before = Send(kCountRepeatedFailures);
    Send(GetParam().fail, 1);  // a new repaint asked for; the timer set again
    ASSERT_TRUE(driver::wait_until([&] { return Send(kCountRepeatedFailures) > before; }, 10s))
        << "no failure while the box is open, round " << round;
  }
  EXPECT_EQ(ShownMessageBoxes(), 1u);

  Send(GetParam().fail, 0);
  box->press(IDOK);
  EXPECT_TRUE(
      driver::wait_until([&] { return !driver::ShownMessageBox::find(process_->id()); }, 10s));
  CloseAndExpectExitCodeZero();
}

INSTANTIATE_TEST_SUITE_P(Failures, RepeatedFailure,
                         testing::Values(RepeatedCase{"Painting", kFailPainting, L"Cannot paint."},
                                         RepeatedCase{"ATimer", kFailTicking, L"The timer fails."}),
                         [](const testing::TestParamInfo<RepeatedCase>& tested) {
                           return tested.param.name;
                         });

struct TitleCase {
  const char* name;
  std::wstring file_name;  // in a scratch folder
  const wchar_t* title;
};

class Title : public LoopErrors, public testing::WithParamInterface<TitleCase> {};

TEST_P(Title, ComesFromTheExecutablesFullPathUpToTheFirstDotOfItsName) {
  driver::ScratchFolder folder;
  ASSERT_NO_FATAL_FAILURE(Start(folder.copy(LOOP_ERROR_PROGRAM_PATH, GetParam().file_name)));

  auto report = ReportFor(*process_, form_, kRaiseChain);
  ASSERT_TRUE(report);
  EXPECT_EQ(report->caption, GetParam().title);
  CloseAndExpectExitCodeZero();
}

INSTANTIATE_TEST_SUITE_P(
    ExecutableNames, Title,
    testing::Values(TitleCase{"DotsInTheName", L"ABC.DEF.EXE", L"Abc"},
                    TitleCase{"DotsInAFolderName", L"v1.2\\Tool.exe", L"Tool"}),
    // Not "info": the macro's own function has a parameter of that name, which it would hide.
    [](const testing::TestParamInfo<TitleCase>& tested) { return tested.param.name; });

}  // namespace

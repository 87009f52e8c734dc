// A program on the same layer as Quorvane whose form raises while it handles test messages, so
// that the message loop's error reporting can be watched from outside.
#include <new>

#include "components/application.h"
#include "loop_error_messages.h"
#include "raising_form.h"
#include "runtime/exception.h"
#include "runtime/program.h"

namespace {

constexpr UINT_PTR kTimer = 1;

}  // namespace

LRESULT TRaisingForm::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case kRaiseChain:
      RaiseChain();
    case kRaiseAbort:
      Raise<EAbort>(L"Operation aborted");
    case kRaiseOutOfMemory:
      throw std::bad_alloc();
    case kFailPainting:
      fail_painting_ = wparam != 0;
      InvalidateRect(Handle(), nullptr, TRUE);
      return 0;
    case kFailTicking:
      if (wparam) {
        SetTimer(Handle(), kTimer, 10, nullptr);
      } else {
        KillTimer(Handle(), kTimer);
      }
      return 0;
    case kCountRepeatedFailures:
      return repeated_failures_;
    case WM_PAINT:
      // Raised before BeginPaint: the window stays to be painted unless the failure's answer
      // says it was.
      if (fail_painting_) RaiseRepeated(L"Cannot paint");
      return TForm::HandleMessage(message, wparam, lparam);
    case WM_TIMER:
      RaiseRepeated(L"The timer fails");
    default:
      return TForm::HandleMessage(message, wparam, lparam);
  }
}

// Outer wraps middle (empty message) wraps innermost: the innermost non-empty message is shown.
void TRaisingForm::RaiseChain() {
  auto innermost = std::make_shared<EReadError>(L"Innermost cause");
  auto middle = std::make_shared<Exception>(L"", innermost);
  Raise<Exception>(L"Outer failure", middle);
}

void TRaisingForm::RaiseRepeated(const wchar_t* message) {
  ++repeated_failures_;
  Raise<Exception>(message);
}

namespace {

TRaisingForm* RaisingForm = nullptr;

void Main() {
  Application->Initialize();
  Application->SetMainFormOnTaskBar(true);
  Application->CreateForm<TRaisingForm>(RaisingForm);
  Application->Run();
}

const runtime::Unit* const kUses[] = {&kApplicationUnit};

}  // namespace

constinit const runtime::Program runtime::kMainProgram{kUses, &Main};

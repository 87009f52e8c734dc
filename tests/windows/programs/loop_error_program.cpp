// A program on the same layer as Quorvane whose form raises while it handles test messages, so
// that the message loop's error reporting can be watched from outside.
#include <new>

#include "components/application.h"
#include "components/com_startup.h"
#include "loop_error_messages.h"
#include "raising_form.h"
#include "runtime/exception.h"
#include "runtime/program.h"

LRESULT TRaisingForm::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case kRaiseChain:
      RaiseChain();
    case kRaiseAbort:
      Raise<EAbort>(L"Operation aborted");
    case kRaiseOutOfMemory:
      throw std::bad_alloc();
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

namespace {

TRaisingForm* RaisingForm = nullptr;

void Main() {
  Application->Initialize();
  Application->SetMainFormOnTaskBar(true);
  Application->CreateForm<TRaisingForm>(RaisingForm);
  Application->Run();
}

const runtime::Unit* const kUses[] = {&kComStartupUnit, &kApplicationUnit};

}  // namespace

constinit const runtime::Program runtime::kMainProgram{kUses, &Main};

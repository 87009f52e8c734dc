// A program on the same layer as Quorvane whose start-up fails in the way its second argument
// names, writing down to the file named by its first what became of the form's variable:
//   construction  the form's constructor raises
//   window        the form's window raises while it is being created
//   description   the form class has no stored description
//   queue         the message queue fails once the main form is shown
#include <string>

#include "command_line.h"
#include "components/application.h"
#include "import_patch.h"
#include "journal.h"
#include "probe_form.h"
#include "runtime/exception.h"
#include "runtime/program.h"

// The failure the test program raises on purpose.
class EProbeFailure : public Exception {
 public:
  using Exception::Exception;
};

class TUnstoredForm : public TForm {
 public:
  using TForm::TForm;
};

namespace {

std::wstring failure;
TProbeForm* ProbeForm = nullptr;
TUnstoredForm* UnstoredForm = nullptr;

}  // namespace

TProbeForm::TProbeForm(TComponent* owner, const std::type_info& form_class)
    : TForm(owner, form_class) {
  if (ProbeForm == this) journal::Note("the variable refers to the form while it is built");
  if (failure == L"construction") Raise<EProbeFailure>(L"The form refuses to be constructed");
}

LRESULT TProbeForm::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CREATE && failure == L"window") {
    Raise<EProbeFailure>(L"The form's window refuses to be created");
  }
  return TForm::HandleMessage(message, wparam, lparam);
}

namespace {

BOOL WINAPI FailingGetMessage(LPMSG, HWND, UINT, UINT) {
  SetLastError(ERROR_INVALID_HANDLE);
  return -1;
}

template <class T>
void CreateAndObserve(T*& variable) {
  try {
    Application->CreateForm<T>(variable);
  } catch (...) {
    journal::Note(variable ? "the variable is set after the failure"
                           : "the variable is null after the failure");
    throw;
  }
}

void Main() {
  journal::Open(CommandLineArgument(1));
  failure = CommandLineArgument(2);
  Application->Initialize();
  Application->SetMainFormOnTaskBar(true);
  if (failure == L"description") CreateAndObserve(UnstoredForm);
  CreateAndObserve(ProbeForm);
  if (failure == L"queue" && !ReplaceImport("user32.dll", "GetMessageW",
                                            reinterpret_cast<const void*>(&FailingGetMessage))) {
    Raise<EProbeFailure>(L"Cannot replace GetMessageW");
  }
  Application->Run();
}

const runtime::Unit* const kUses[] = {&kApplicationUnit};

}  // namespace

constinit const runtime::Program runtime::kMainProgram{kUses, &Main};

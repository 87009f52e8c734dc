// The main program.
#include "Unit6.h"
#include "components/application.h"
#include "runtime/program.h"

namespace {

void Main() {
  Application->Initialize();
  Application->SetMainFormOnTaskBar(true);
  Application->CreateForm<TForm6>(Form6);
  Application->Run();
}

const runtime::Unit* const kUses[] = {&kUnit6};

}  // namespace

// constinit makes the compiler reject an initialiser that needs code at start-up, so the table is
// ready before any dynamic initialisation.
constinit const runtime::Program runtime::kMainProgram{kUses, &Main};

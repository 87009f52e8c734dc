// A program on the same layer as Quorvane that writes down, as it happens, what its start-up and
// exit do, to the file named by its one argument.
#include <objbase.h>
#include <shellapi.h>

#include <cstdio>

#include "components/application.h"
#include "components/com_startup.h"
#include "runtime/program.h"

namespace {

// The journal is opened before any unit starts and closed by the last unit to finish, so it is
// the only thing that lives outside the units.
std::FILE* journal = nullptr;

void Note(const char* line) {
  if (!journal) return;
  std::fputs(line, journal);
  std::fputc('\n', journal);
  std::fflush(journal);
}

const char* Apartment() {
  APTTYPE type;
  APTTYPEQUALIFIER qualifier;
  if (FAILED(CoGetApartmentType(&type, &qualifier))) return "apartment: none";
  return type == APTTYPE_MAINSTA || type == APTTYPE_STA ? "apartment: single-threaded"
                                                        : "apartment: multi-threaded";
}

void OpenJournal() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments && count > 1) journal = _wfopen(arguments[1], L"w");
  LocalFree(arguments);
  Note("journal unit initialized");
}

void CloseJournal() {
  Note("journal unit finalized");
  Note(Apartment());
  if (journal) std::fclose(journal);
  journal = nullptr;
}

// Initialised before everything else and so finalised after everything else.
constinit const runtime::Unit kJournalUnit{{}, &OpenJournal, &CloseJournal};

const runtime::Unit* const kFormUnitUses[] = {&kApplicationUnit};
constinit const runtime::Unit kFormUnit{kFormUnitUses, [] { Note("form unit initialized"); },
                                        [] { Note("form unit finalized"); }};

}  // namespace

class TJournalForm : public TForm {
 public:
  using TForm::TForm;
  ~TJournalForm() override { Note("form freed"); }
};

namespace {

TJournalForm* JournalForm = nullptr;

void Main() {
  Note("main program started");
  Note(Apartment());
  Application->Initialize();
  Note(Apartment());
  Application->SetMainFormOnTaskBar(true);
  Application->CreateForm<TJournalForm>(JournalForm);
  Application->Run();
  Note("main program ended");
}

const runtime::Unit* const kUses[] = {&kJournalUnit, &kComStartupUnit, &kFormUnit};

}  // namespace

constinit const runtime::Program runtime::kMainProgram{kUses, &Main};

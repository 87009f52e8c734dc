// A program on the same layer as Quorvane that writes down, as it happens, what its start-up and
// exit do, to the file named by its one argument.
#include <objbase.h>
#include <shellapi.h>

#include <cstdio>

#include "components/application.h"
#include "components/com_startup.h"
#include "runtime/program.h"

namespace {

// The journal is opened before any unit starts and closed by the last unit to finish, so it and
// the COM watch are the only things that live outside the units.
std::FILE* journal = nullptr;

void Note(const char* line) {
  if (!journal) return;
  std::fputs(line, journal);
  std::fputc('\n', journal);
  std::fflush(journal);
}

// Notes the COM initialisations and releases of this thread while `watching` is set: during
// Application->Initialize, and from the last unit before the COM unit to the first after it.
// Outside those phases the system itself may use COM (for input methods, say).
class ComWatch : public IInitializeSpy {
 public:
  bool watching = false;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (iid != IID_IUnknown && iid != IID_IInitializeSpy) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = this;
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE PreInitialize(DWORD, DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PostInitialize(HRESULT result, DWORD flags, DWORD) override {
    if (watching && SUCCEEDED(result)) {
      Note(flags == COINIT_APARTMENTTHREADED ? "COM initialized: single-threaded apartment"
                                             : "COM initialized: other flags");
    }
    return result;
  }
  HRESULT STDMETHODCALLTYPE PreUninitialize(DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PostUninitialize(DWORD) override {
    if (watching) Note("COM released");
    return S_OK;
  }
};

ComWatch com_watch;
ULARGE_INTEGER com_watch_cookie{};

void OpenJournal() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments && count > 1) journal = _wfopen(arguments[1], L"w");
  LocalFree(arguments);
  CoRegisterInitializeSpy(&com_watch, &com_watch_cookie);
  Note("journal unit initialized");
}

void CloseJournal() {
  com_watch.watching = false;
  CoRevokeInitializeSpy(com_watch_cookie);
  Note("journal unit finalized");
  if (journal) std::fclose(journal);
  journal = nullptr;
}

// Initialised before everything else and so finalised after everything else.
constinit const runtime::Unit kJournalUnit{{}, &OpenJournal, &CloseJournal};

const runtime::Unit* const kFormUnitUses[] = {&kApplicationUnit};
constinit const runtime::Unit kFormUnit{kFormUnitUses, [] { Note("form unit initialized"); },
                                        [] {
                                          Note("form unit finalized");
                                          com_watch.watching = true;
                                        }};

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
  com_watch.watching = true;
  Application->Initialize();
  com_watch.watching = false;
  Application->SetMainFormOnTaskBar(true);
  Application->CreateForm<TJournalForm>(JournalForm);
  Application->Run();
  Note("main program ended");
}

const runtime::Unit* const kUses[] = {&kJournalUnit, &kComStartupUnit, &kFormUnit};

}  // namespace

constinit const runtime::Program runtime::kMainProgram{kUses, &Main};

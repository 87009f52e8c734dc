// A program on the same layer as Quorvane that writes down, as it happens, what its start-up and
// exit do, to the file named by its one argument. It has a second form besides the main form.
#include <objbase.h>

#include <iterator>
#include <string_view>

#include "command_line.h"
#include "components/application.h"
#include "journal.h"
#include "journal_forms.h"
#include "runtime/program.h"

namespace {

using journal::Note;

// Notes the COM initialisations and releases of this thread while `watching` is set: during
// Application->Initialize, and from the finalisation of the last unit before the application's
// until the application's hidden window is about to go. Outside those phases the system itself
// may use COM (its input methods take COM down with the thread's last window, the hidden one).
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
HHOOK window_watch = nullptr;

// Notes when the application's hidden window is about to be destroyed, and ends the COM watch.
LRESULT CALLBACK WatchWindows(int code, WPARAM wparam, LPARAM lparam) {
  wchar_t class_name[16] = L"";
  if (code == HCBT_DESTROYWND &&
      ::GetClassNameW(reinterpret_cast<HWND>(wparam), class_name,
                      static_cast<int>(std::size(class_name))) &&
      std::wstring_view(class_name) == L"TApplication") {
    com_watch.watching = false;
    Note("application window destroyed");
  }
  return ::CallNextHookEx(nullptr, code, wparam, lparam);
}

// The journal is opened before any unit starts and closed by the last unit to finish, so it and
// the watches are the only things that live outside the units.
void OpenJournal() {
  journal::Open(CommandLineArgument(1));
  CoRegisterInitializeSpy(&com_watch, &com_watch_cookie);
  window_watch = ::SetWindowsHookExW(WH_CBT, &WatchWindows, nullptr, ::GetCurrentThreadId());
  Note("journal unit initialized");
}

void CloseJournal() {
  com_watch.watching = false;
  ::UnhookWindowsHookEx(window_watch);
  CoRevokeInitializeSpy(com_watch_cookie);
  Note("journal unit finalized");
  journal::Close();
}

// Initialised before everything else and so finalised after everything else.
constinit const runtime::Unit kJournalUnit{{}, &OpenJournal, &CloseJournal};

const runtime::Unit* const kApplicationUses[] = {&kApplicationUnit};

constinit const runtime::Unit kFormUnit{kApplicationUses, [] { Note("form unit initialized"); },
                                        [] {
                                          Note("form unit finalized");
                                          com_watch.watching = true;
                                        }};

TJournalForm* JournalForm = nullptr;
TSecondForm* SecondForm = nullptr;

void Main() {
  Note("main program started");
  com_watch.watching = true;
  Application->Initialize();
  com_watch.watching = false;
  Application->SetMainFormOnTaskBar(true);
  Application->CreateForm<TJournalForm>(JournalForm);
  Application->CreateForm<TSecondForm>(SecondForm);
  SecondForm->Show();
  Application->Run();
  Note("main program ended");
}

const runtime::Unit* const kUses[] = {&kJournalUnit, &kFormUnit};

}  // namespace

constinit const runtime::Program runtime::kMainProgram{kUses, &Main};

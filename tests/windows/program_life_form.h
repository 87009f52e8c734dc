#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "components/form.h"
#include "runtime/exception.h"

// What the program life test watches: what happened, in order, and where its form fails.
namespace life {

inline std::mutex events_lock;  // the test's user acts from a thread of its own
inline std::vector<std::wstring> events;
inline UINT form_fails_at = 0;  // a message the form raises at, or none

inline void Note(std::wstring event) {
  const std::lock_guard<std::mutex> hold(events_lock);
  events.push_back(std::move(event));
}

}  // namespace life

// The main form of the program life test: it notes when its window is shown and destroyed, and
// when it is freed, and raises at the message the test names.
class TLifeForm : public TForm {
 public:
  using TForm::TForm;
  ~TLifeForm() override { life::Note(L"form freed"); }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message == WM_SHOWWINDOW && wparam) Happened(L"window shown", message);
    if (message == WM_DESTROY) Happened(L"window destroyed", message);
    return TForm::HandleMessage(message, wparam, lparam);
  }

 private:
  static void Happened(const wchar_t* event, UINT message) {
    life::Note(event);
    if (message == life::form_fails_at) Raise<Exception>(L"The form fails");
  }
};

#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace driver {

// A message box (a dialog of class "#32770") shown by a process under test.
class ShownMessageBox {
 public:
  // The process's visible message box, if it shows one now. Wait for one with wait_for.
  static std::optional<ShownMessageBox> find(DWORD process_id);

  HWND handle() const { return dialog_; }
  std::wstring caption() const;
  // The message: the box's text control (not its icon).
  std::wstring text() const;
  // The box's icon: its static control of the SS_ICON style (Windows and Wine give it different
  // control IDs); null if it has none.
  HWND icon() const;
  // Presses the button with this command id (IDOK, IDCANCEL, IDYES...), as a click would;
  // returns false if the box has no such button.
  bool press(int button_id) const;

 private:
  explicit ShownMessageBox(HWND dialog) : dialog_(dialog) {}

  HWND dialog_;
};

}  // namespace driver

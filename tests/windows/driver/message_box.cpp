/*
 * Finds a process's visible dialog among its top-level windows, reads its parts by walking its
 * child controls, and presses a button by posting the command to it. Only the dialog's handle is
 * kept, so each call reads the box as it stands at that moment.
 */
#include "message_box.h"

#include "top_level_windows.h"

namespace driver {

namespace {

bool is_icon(const WindowInfo& control) {
  // The mask leaves only the bits that hold the control's type, so other style flags do not upset
  // the comparison.
  return control.class_name == L"Static" && (control.style & SS_TYPEMASK) == SS_ICON;
}

bool is_message_text(const WindowInfo& control) {
  // The icon is a Static control too, so class alone would not tell the message from it.
  return control.class_name == L"Static" && !is_icon(control) && !control.text.empty();
}

// The box's first control that `matches`; null if none does.
HWND find_control(HWND dialog, bool (*matches)(const WindowInfo&)) {
  for (HWND control = ::GetWindow(dialog, GW_CHILD); control;
       control = ::GetWindow(control, GW_HWNDNEXT)) {
    if (matches(describe(control))) return control;
  }
  return nullptr;
}

}  // namespace

std::optional<ShownMessageBox> ShownMessageBox::find(DWORD process_id) {
  for (const auto& window : top_level_windows(process_id)) {
    if (window.class_name == L"#32770" && window.visible) return ShownMessageBox(window.handle);
  }
  return std::nullopt;
}

std::wstring ShownMessageBox::caption() const { return text_of(dialog_); }

std::wstring ShownMessageBox::text() const {
  const HWND control = find_control(dialog_, is_message_text);
  return control ? text_of(control) : std::wstring();
}

HWND ShownMessageBox::icon() const { return find_control(dialog_, is_icon); }

bool ShownMessageBox::press(int button_id) const {
  HWND button = ::GetDlgItem(dialog_, button_id);
  // True means that the button exists; the box handles the posted press later, so a caller has to
  // wait for its effect.
  if (!button) return false;
  // The notification a click sends; posted, because the box runs in another process.
  ::PostMessageW(dialog_, WM_COMMAND, MAKEWPARAM(button_id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
  return true;
}

}  // namespace driver

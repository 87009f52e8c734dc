#include "message_box.h"

#include "top_level_windows.h"

namespace driver {

namespace {

bool is_message_text(HWND control) {
  const WindowInfo info = describe(control);
  const DWORD kind = info.style & SS_TYPEMASK;
  return info.class_name == L"Static" && kind != SS_ICON && !info.text.empty();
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
  for (HWND control = ::GetWindow(dialog_, GW_CHILD); control;
       control = ::GetWindow(control, GW_HWNDNEXT)) {
    if (is_message_text(control)) return text_of(control);
  }
  return {};
}

bool ShownMessageBox::press(int button_id) const {
  HWND button = ::GetDlgItem(dialog_, button_id);
  if (!button) return false;
  // The notification a click sends; posted, because the box runs in another process.
  ::PostMessageW(dialog_, WM_COMMAND, MAKEWPARAM(button_id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
  return true;
}

}  // namespace driver

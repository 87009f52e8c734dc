#include "components/application_title.h"

#include "runtime/file_name.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <cwctype>
#endif

namespace {

// Follows the system's own case mapping, so that titles agree with what Windows shows.
void LowerCase(std::wstring& text, size_t from) {
  if (from >= text.size()) return;
#if defined(_WIN32)
  CharLowerBuffW(text.data() + from, static_cast<DWORD>(text.size() - from));
#else
  for (size_t i = from; i < text.size(); ++i)
    text[i] = static_cast<wchar_t>(std::towlower(text[i]));
#endif
}

}  // namespace

std::wstring TitleFromExecutablePath(std::wstring_view path) {
  std::wstring_view name = FileNameOf(path);
  std::wstring title(name.substr(0, name.find(L'.')));
  LowerCase(title, 1);
  return title;
}

#include "journal.h"

#include <share.h>

#include <cstdio>

namespace journal {
namespace {

std::FILE* file = nullptr;

}  // namespace

void Open(const std::wstring& path) {
  // Shared for reading and writing, as _wfopen opens it; unlike _wfopen, not deprecated by MSVC.
  if (!path.empty()) file = _wfsopen(path.c_str(), L"w", _SH_DENYNO);
}

void Note(const std::string& line) {
  if (!file) return;
  std::fputs(line.c_str(), file);
  std::fputc('\n', file);
  std::fflush(file);
}

void Close() {
  if (file) std::fclose(file);
  file = nullptr;
}

}  // namespace journal

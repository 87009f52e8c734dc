#include "journal.h"

#include <cstdio>

namespace journal {
namespace {

std::FILE* file = nullptr;

}  // namespace

void Open(const std::wstring& path) {
  if (!path.empty()) file = _wfopen(path.c_str(), L"w");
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

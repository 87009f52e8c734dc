#include "scratch_folder.h"

#include <windows.h>

#include <stdexcept>

#include "wine_paths.h"

namespace driver {

ScratchFolder::ScratchFolder() {
  wchar_t temporary[MAX_PATH + 1];
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, temporary);
  if (length == 0 || length > MAX_PATH) throw std::runtime_error("no temporary folder");
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    folder_ = std::wstring(temporary) + L"quorvane-test-" +
              std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(attempt);
    if (::CreateDirectoryW(folder_.c_str(), nullptr)) return;
  }
  throw std::runtime_error("cannot make a scratch folder");
}

ScratchFolder::~ScratchFolder() {
  WIN32_FIND_DATAW found;
  HANDLE search = ::FindFirstFileW(path(L"*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ::DeleteFileW(path(found.cFileName).c_str());
      }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
  }
  ::RemoveDirectoryW(folder_.c_str());
}

std::wstring ScratchFolder::path(const std::wstring& file_name) const {
  return folder_ + L"\\" + file_name;
}

std::wstring ScratchFolder::copy(const std::wstring& file, const std::wstring& file_name) const {
  std::wstring target = path(file_name);
  if (!::CopyFileW(windows_path(file).c_str(), target.c_str(), FALSE)) {
    throw std::runtime_error("cannot copy a file into the scratch folder");
  }
  return target;
}

}  // namespace driver

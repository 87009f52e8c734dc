/*
 * Makes a folder of its own under the temporary path, copies files into it, and deletes the whole
 * tree in the destructor. Paths are stored and returned in plain form; copying, making subfolders
 * and deleting add the long-path prefix just for the call.
 */
#include "scratch_folder.h"

#include <windows.h>

#include <stdexcept>

#include "long_path.h"
#include "wine_paths.h"

namespace driver {

namespace {

// Paths in the folder may be longer than the classic limit, so the file functions get them in
// the long form.
void remove_tree(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  HANDLE search = ::FindFirstFileW(long_path(folder + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      // Following these two would recurse without end or climb out of the folder. The continue
      // still runs the loop's condition, so the search moves on.
      if (name == L"." || name == L"..") continue;
      // RemoveDirectoryW takes only empty folders, so the contents of each subfolder go before the
      // folder itself.
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        remove_tree(folder + L"\\" + name);
      } else {
        ::DeleteFileW(long_path(folder + L"\\" + name).c_str());
      }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
  }
  ::RemoveDirectoryW(long_path(folder).c_str());
}

}  // namespace

ScratchFolder::ScratchFolder() {
  wchar_t temporary[MAX_PATH + 1];
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, temporary);
  // Zero is a failure, and a length above MAX_PATH means the path did not fit. A good path ends in
  // a backslash, so the name can follow directly.
  if (length == 0 || length > MAX_PATH) throw std::runtime_error("no temporary folder");
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    folder_ = std::wstring(temporary) + L"quorvane-test-" +
              std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(attempt);
    // Creation fails if the name is taken, for instance by a folder left from an earlier process
    // with the same id; then the next number is tried, -1 after -0.
    if (::CreateDirectoryW(folder_.c_str(), nullptr)) return;
  }
  throw std::runtime_error("cannot make a scratch folder");
}

ScratchFolder::~ScratchFolder() { remove_tree(folder_); }

std::wstring ScratchFolder::path(const std::wstring& file_name) const {
  return folder_ + L"\\" + file_name;
}

std::wstring ScratchFolder::copy(const std::wstring& file, const std::wstring& file_name) const {
  std::wstring target = path(file_name);
  // Makes parents before children: a\b\c.exe makes a, then a\b. The results are ignored because a
  // folder may exist already; one that is really missing makes the copy below fail.
  for (size_t slash = file_name.find(L'\\'); slash != std::wstring::npos;
       slash = file_name.find(L'\\', slash + 1)) {
    ::CreateDirectoryW(long_path(path(file_name.substr(0, slash))).c_str(), nullptr);
  }
  // FALSE lets the copy replace a file of the same name.
  if (!::CopyFileW(windows_path(file).c_str(), long_path(target).c_str(), FALSE)) {
    throw std::runtime_error("cannot copy a file into the scratch folder");
  }
  return target;
}

}  // namespace driver

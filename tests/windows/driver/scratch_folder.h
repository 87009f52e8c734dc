#pragma once

#include <string>

namespace driver {

// A new empty folder in the temporary folder, removed with everything in it when this goes.
// Tests put copies of programs there, under names of their choosing.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The path of a file in the folder; the name may lead through subfolders ("a\\b\\c.exe").
  std::wstring path(const std::wstring& file_name) const;
  // Copies a file (a Windows or Unix path) into the folder, making the subfolders its name leads
  // through; returns the copy's path.
  std::wstring copy(const std::wstring& file, const std::wstring& file_name) const;

 private:
  std::wstring folder_;
};

}  // namespace driver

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

  // The path of a file in the folder.
  std::wstring path(const std::wstring& file_name) const;
  // Copies a file (a Windows or Unix path) into the folder; returns the copy's path.
  std::wstring copy(const std::wstring& file, const std::wstring& file_name) const;

 private:
  std::wstring folder_;
};

}  // namespace driver

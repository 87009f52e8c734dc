// The path of a module is read whole, however long, and so is the title derived from it. Wine
// starts no program from a path beyond the classic limit, but it loads one as a module.

#include <windows.h>

#include <gtest/gtest.h>

#include "components/application_title.h"
#include "driver/long_path.h"
#include "driver/scratch_folder.h"
#include "runtime/module_path.h"

namespace {

// Six folders of 50 characters: the path is longer than 300 characters.
std::wstring DeepFolders() {
  std::wstring folders;
  for (wchar_t letter = L'a'; letter < L'g'; ++letter) folders += std::wstring(50, letter) + L"\\";
  return folders;
}

struct LoadedImage {
  explicit LoadedImage(const std::wstring& path)
      : module(::LoadLibraryExW(driver::long_path(path).c_str(), nullptr,
                                DONT_RESOLVE_DLL_REFERENCES)) {}
  ~LoadedImage() {
    if (module) ::FreeLibrary(module);
  }
  HMODULE module;
};

TEST(ModulePath, IsReadWholeBeyondTheClassicLengthLimit) {
  driver::ScratchFolder folder;
  const std::wstring copy = folder.copy(QUORVANE_EXE_PATH, DeepFolders() + L"QUORVANE.exe");
  ASSERT_GT(copy.size(), 300u);
  LoadedImage image(copy);
  ASSERT_TRUE(image.module) << "cannot load the copy, error " << ::GetLastError();

  // The copy was loaded through its long form, and Windows reports it in that form.
  const std::wstring path = runtime::ModulePath(image.module);
  EXPECT_EQ(_wcsicmp(driver::without_long_path_prefix(path).c_str(), copy.c_str()), 0)
      << "the module's path: " << path;
  EXPECT_EQ(TitleFromExecutablePath(path), L"Quorvane");
}

}  // namespace

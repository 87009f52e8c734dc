/*
 * Checks how a title is made from an executable's path: the folders are dropped, the name is cut
 * at its first dot, and what is left gets a capital first letter and small ones after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "components/application_title.h"

namespace {

TEST(ApplicationTitle, FromExecutablePath) {
  const struct {
    std::wstring path;
    std::wstring title;
  } cases[] = {
      {L"C:\\Apps\\Quorvane.exe", L"Quorvane"},
      {L"C:\\Apps\\ABC.DEF.EXE", L"Abc"},
      {L"ABC.DEF.EXE", L"Abc"},
      {L"C:\\Apps\\QUORVANE", L"Quorvane"},
      {L"C:\\My.Apps\\v1.2\\Tool.exe", L"Tool"},
      {L"C:\\Apps\\.exe", L""},
      {L"D:\\\u00C4PFEL\\\u00C9T\u00C9.exe", L"\u00C9t\u00e9"},
      {L"C:\\\u0393\u0394\u0395.EXE", L"\u0393\u03B4\u03B5"},
      {L"\\\\server\\share\\MIXED.Case.exe", L"Mixed"},
  };
  for (const auto& c : cases) EXPECT_EQ(TitleFromExecutablePath(c.path), c.title) << c.path;
}

// A path longer than the classic 260-character limit still ends in the executable's own name.
TEST(ApplicationTitle, FromAPathOfMoreThan300Characters) {
  // The prefix has 6 characters and each folder adds 17, so the loop stops at 312.
  std::wstring path = L"\\\\?\\C:";
  while (path.size() < 300) path += L"\\Folder.With.Dots";
  path += L"\\LongPathProgram.exe";
  ASSERT_GT(path.size(), 300u);
  EXPECT_EQ(TitleFromExecutablePath(path), L"Longpathprogram");
}

}  // namespace

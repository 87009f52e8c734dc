// A program whose main form cannot be built reports why in the start-up error box, shows no
// window of its own and ends with exit code 1.

#include <windows.h>

#include <gtest/gtest.h>

#include <regex>
#include <vector>

#include "driver/message_box.h"
#include "driver/process.h"
#include "driver/scratch_folder.h"
#include "driver/text_encoding.h"
#include "driver/wine_paths.h"

namespace {

using namespace std::chrono_literals;

struct ResourceModule {
  HMODULE handle;
  ~ResourceModule() { ::FreeLibrary(handle); }
};

// The program's stored form description, read from its file.
std::vector<BYTE> StoredForm(const std::wstring& program) {
  ResourceModule module{
      ::LoadLibraryExW(driver::windows_path(program).c_str(), nullptr,
                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)};
  if (!module.handle) return {};
  HRSRC resource = ::FindResourceW(module.handle, L"TFORM6", MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (!resource) return {};
  auto* data = static_cast<const BYTE*>(::LockResource(::LoadResource(module.handle, resource)));
  return {data, data + ::SizeofResource(module.handle, resource)};
}

// Replaces the copy's stored form description by `form`; everything else stays as it is.
bool ReplaceStoredForm(const std::wstring& copy, std::vector<BYTE> form) {
  HANDLE update = ::BeginUpdateResourceW(copy.c_str(), FALSE);
  if (!update) return false;
  const bool replaced = ::UpdateResourceW(update, MAKEINTRESOURCEW(10), L"TFORM6",
                                          MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), form.data(),
                                          static_cast<DWORD>(form.size()));
  return ::EndUpdateResourceW(update, !replaced) && replaced;
}

// Runs the program to its start-up error box, checks that it is the only window shown, closes
// the box and returns its text; the exit code must be 1.
std::wstring StartupErrorText(const std::wstring& program) {
  auto process = driver::Process::launch(program);
  auto box = driver::wait_for([&] { return driver::ShownMessageBox::find(process.id()); }, 20s);
  if (!box) {
    ADD_FAILURE() << "no error box";
    return {};
  }
  EXPECT_EQ(box->caption(), L"Application Error");
  for (const auto& window : process.windows()) {
    EXPECT_FALSE(window.visible && window.handle != box->handle())
        << "a window of class " << driver::to_utf8(window.class_name) << " is shown";
  }
  std::wstring text = box->text();
  box->press(IDOK);
  EXPECT_EQ(process.wait_for_exit(20s), 1u);
  return text;
}

void ExpectReport(const std::wstring& text, const char* class_and_module, const char* message) {
  const std::string pattern =
      std::string("Exception ") + class_and_module + " at [0-9A-F]{16}\\.\r\n" + message + "\r\n";
  EXPECT_TRUE(std::regex_match(driver::to_utf8(text), std::regex(pattern)))
      << "box text: " << driver::to_utf8(text) << "\nexpected: " << pattern;
}

TEST(StartupFailure, WithoutTheStoredFormTheBoxNamesTheMissingResource) {
  ExpectReport(StartupErrorText(QUORVANE_WITHOUT_FORM_PATH),
               "EResourceNotFound in module QuorvaneWithoutForm\\.exe",
               "Resource TForm6 not found\\.");
}

TEST(StartupFailure, WithADamagedSignatureTheBoxSaysTheStreamIsInvalid) {
  std::vector<BYTE> form = StoredForm(QUORVANE_EXE_PATH);
  ASSERT_GE(form.size(), 4u);
  form[0] = 'X';
  driver::ScratchFolder folder;
  const std::wstring copy = folder.copy(QUORVANE_EXE_PATH, L"Quorvane.exe");
  ASSERT_TRUE(ReplaceStoredForm(copy, form));

  ExpectReport(StartupErrorText(copy), "EReadError in module Quorvane\\.exe",
               "Invalid stream format\\.");
}

}  // namespace

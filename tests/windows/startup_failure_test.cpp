// A program whose main form cannot be built reports why in the start-up error box, shows no
// window of its own and ends with exit code 1; the form's variable is null again. A message
// queue that fails is a start-up failure too.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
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

std::vector<std::string> Lines(const std::wstring& file) {
  std::ifstream in{std::filesystem::path(file)};
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Runs the program to its start-up error box, checks that it is the only window shown unless the
// main form already was (then the task-modal box has disabled it), closes the box and returns its
// text; the exit code must be 1.
std::wstring StartupErrorText(const std::wstring& program, const std::wstring& arguments = {},
                              const wchar_t* shown_form_class = nullptr) {
  auto process = driver::Process::launch(program, {}, arguments);
  auto box = driver::wait_for([&] { return driver::ShownMessageBox::find(process.id()); }, 20s);
  if (!box) {
    ADD_FAILURE() << "no error box";
    return {};
  }
  EXPECT_EQ(box->caption(), L"Application Error");
  for (const auto& window : process.windows()) {
    if (!window.visible || window.handle == box->handle()) continue;
    if (shown_form_class && window.class_name == shown_form_class) {
      EXPECT_FALSE(::IsWindowEnabled(window.handle)) << "the box is not task-modal";
      continue;
    }
    ADD_FAILURE() << "a window of class " << driver::to_utf8(window.class_name) << " is shown";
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

struct FailureCase {
  const char* name;
  const wchar_t* failure;  // the program's second argument
  const char* class_and_module;
  const char* message;
  std::vector<std::string> journal;

  friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
};

class FailedStartup : public testing::TestWithParam<FailureCase> {};

TEST_P(FailedStartup, IsReportedInTheBoxAndTheFormVariableIsNullAgain) {
  const FailureCase& c = GetParam();
  driver::ScratchFolder folder;
  const std::wstring journal = folder.path(L"journal.txt");
  const bool form_shown = std::wstring(c.failure) == L"queue";
  ExpectReport(StartupErrorText(STARTUP_FAILURE_PROGRAM_PATH, L"\"" + journal + L"\" " + c.failure,
                                form_shown ? L"TProbeForm" : nullptr),
               c.class_and_module, c.message);
  EXPECT_EQ(Lines(journal), c.journal);
}

const char kBuilt[] = "the variable refers to the form while it is built";
const char kNull[] = "the variable is null after the failure";

INSTANTIATE_TEST_SUITE_P(
    Failures, FailedStartup,
    testing::Values(FailureCase{"InTheConstructor",
                                L"construction",
                                "EProbeFailure in module StartupFailureProgram\\.exe",
                                "The form refuses to be constructed\\.",
                                {kBuilt, kNull}},
                    FailureCase{"WhileTheWindowIsCreated",
                                L"window",
                                "EProbeFailure in module StartupFailureProgram\\.exe",
                                "The form's window refuses to be created\\.",
                                {kBuilt, kNull}},
                    FailureCase{"WithoutAStoredDescription",
                                L"description",
                                "EResourceNotFound in module StartupFailureProgram\\.exe",
                                "Resource TUnstoredForm not found\\.",
                                {kNull}},
                    FailureCase{
                        "WhenTheMessageQueueFails",
                        L"queue",
                        "Exception in module StartupFailureProgram\\.exe",
                        "The message loop cannot take the next message \\(system error 6\\)\\.",
                        {kBuilt}}),
    // Not "info": the macro's own function has a parameter of that name, which it would hide.
    [](const testing::TestParamInfo<FailureCase>& tested) { return tested.param.name; });

}  // namespace

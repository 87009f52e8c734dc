/*
 * Runs a shell script through Wine and brings its output back by way of files. A temporary file
 * reserves a unique base name, whose Unix path goes to the shell as an argument. The shell writes
 * to one file beside it and renames that to a second, and the appearance of the second ends the
 * wait.
 */
#include "unix_shell.h"

#include <windows.h>

#include <stdexcept>

#include "file_contents.h"
#include "runtime/text_encoding.h"
#include "text_encoding.h"
#include "wine.h"

namespace driver {

namespace {

// A fresh name in the temporary folder: GetTempFileNameW makes the file, so no other run
// can pick the same name.
std::wstring fresh_temporary_file() {
  wchar_t folder[MAX_PATH + 1]{};
  wchar_t file[MAX_PATH + 1]{};
  if (!::GetTempPathW(MAX_PATH, folder) || !::GetTempFileNameW(folder, L"sh", 0, file)) {
    throw std::runtime_error("no temporary file for a Unix command");
  }
  return file;
}

// Quotes one argument by the rules Wine uses to split a command line into a Unix argv.
std::wstring quoted(const std::wstring& argument) {
  std::wstring result = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    // Backslashes are held back until the next character shows what they mean: before a quote they
    // are doubled and one more escapes the quote, elsewhere they stay as they are. So a\"b becomes
    // "a\\\"b".
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    result.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    result += c;
  }
  result.append(backslashes * 2, L'\\');
  return result + L"\"";
}

void start(const std::string& wrapped_script, const std::string& output_base) {
  // The word after the script becomes $0, which makes the output base $1.
  std::wstring line =
      L"/bin/sh -c " + quoted(WidenUtf8(wrapped_script)) + L" sh " + quoted(WidenUtf8(output_base));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
    throw std::runtime_error("cannot start /bin/sh");
  }
  if (started.hThread) ::CloseHandle(started.hThread);
  if (started.hProcess) ::CloseHandle(started.hProcess);
}

}  // namespace

std::string run_unix_shell(const Wine& wine, const std::string& script, milliseconds timeout) {
  const std::wstring base = fresh_temporary_file();
  const std::string unix_base = wine.unix_path(base);
  if (unix_base.empty()) {
    ::DeleteFileW(base.c_str());
    throw std::runtime_error("the temporary folder has no Unix path");
  }
  // The line break before the brace keeps a comment at the script's end from swallowing it. The
  // group runs in the shell that does the renaming, so a script must not call exit: the .done file
  // would never appear.
  start("{\n" + script + "\n} >\"$1.part\" 2>&1; mv \"$1.part\" \"$1.done\"", unix_base);
  const std::wstring done = base + L".done";
  const bool finished = wait_until(
      [&] { return ::GetFileAttributesW(done.c_str()) != INVALID_FILE_ATTRIBUTES; }, timeout);
  std::string output = finished ? file_contents(done) : std::string();
  ::DeleteFileW(done.c_str());
  ::DeleteFileW(base.c_str());
  if (!finished) throw std::runtime_error("Unix command did not finish: " + script);
  return output;
}

}  // namespace driver

/*
 * Runs a program with its standard output and error sent into one pipe, and returns the text and
 * the exit code; one half does this with Win32 calls, the other with POSIX ones. Both keep the
 * same order: create the pipe, start the child, close the parent's own write end, read to the end,
 * then wait. With that write end still open the read would never end, and waiting before reading
 * could hang on a child blocked by a full pipe. If the pipe or the child cannot be created, the
 * outcome keeps its defaults.
 */
#include "child_process.h"

#if defined(_WIN32)
#include <windows.h>

#include <memory>
#include <type_traits>

#include "runtime/text_encoding.h"
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#endif

namespace {

#if defined(_WIN32)

// unique_ptr calls this only for a handle that is not null, so a Handle emptied by reset() is not
// closed a second time.
struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

// One argument as the C runtime's command-line parser splits it back out: quoted, with the
// backslashes that precede a quote (or the closing quote) doubled and each quote escaped.
void AppendQuoted(std::wstring& command_line, const std::wstring& argument) {
  command_line += L'"';
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are held back until the next character shows what they mean. One backslash
    // before a quote becomes 2 * 1 + 1 = 3, read back as one backslash and a literal quote; before
    // other characters the run is copied unchanged.
    command_line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    command_line += c;
  }
  command_line.append(2 * backslashes, L'\\');
  command_line += L'"';
}

std::string ReadAll(HANDLE reader) {
  std::string text;
  char buffer[4096];
  DWORD received = 0;
  while (ReadFile(reader, buffer, sizeof buffer, &received, nullptr) && received > 0)
    text.append(buffer, received);
  // The child's C runtime writes text mode: "\r\n" for each line end.
  std::string lines;
  // Only a carriage return right before a line feed is dropped; a lone one stays. Doing this after
  // all reads also catches a pair split between two buffers.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lines += text[i];
  }
  return lines;
}

#else

// Owns one descriptor, with -1 for none. Close resets it to -1, so an early Close leaves the
// destructor nothing to do.
class FileDescriptor {
 public:
  explicit FileDescriptor(int descriptor = -1) : descriptor_(descriptor) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return descriptor_; }
  void Close() {
    if (descriptor_ >= 0) close(descriptor_);
    descriptor_ = -1;
  }

 private:
  int descriptor_;
};

class SpawnActions {
 public:
  SpawnActions() { posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;

  posix_spawn_file_actions_t* Get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
};

std::string ReadAll(int descriptor) {
  std::string text;
  std::array<char, 4096> buffer{};
  // A read interrupted by a signal (EINTR) is tried again; the end of file or another error
  // returns what has arrived so far.
  for (;;) {
    const ssize_t count = read(descriptor, buffer.data(), buffer.size());
    if (count > 0) {
      text.append(buffer.data(), static_cast<std::size_t>(count));
    } else if (count == 0 || errno != EINTR) {
      return text;
    }
  }
}

#endif

}  // namespace

#if defined(_WIN32)

ChildOutcome RunChild(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments) {
  std::vector<std::wstring> wide;
  wide.reserve(arguments.size());
  for (const std::string& argument : arguments) wide.push_back(WidenUtf8(argument));
  return RunChild(program, wide);
}

ChildOutcome RunChild(const std::filesystem::path& program,
                      const std::vector<std::wstring>& arguments) {
  ChildOutcome outcome;
  SECURITY_ATTRIBUTES inheritable{};
  inheritable.nLength = sizeof inheritable;
  inheritable.bInheritHandle = TRUE;
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inheritable, 0)) return outcome;
  Handle reader(read_end);
  Handle writer(write_end);
  // Only the write end goes to the child; with the read end it would never see the end of file.
  SetHandleInformation(reader.get(), HANDLE_FLAG_INHERIT, 0);

  std::wstring command_line;
  AppendQuoted(command_line, program.wstring());
  for (const std::wstring& argument : arguments) {
    command_line += L' ';
    AppendQuoted(command_line, argument);
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writer.get();
  startup.hStdError = writer.get();
  PROCESS_INFORMATION started{};
  // CreateProcessW may write into the command line, so it gets the string's own buffer. The TRUE
  // lets the child inherit the write end.
  if (!CreateProcessW(program.wstring().c_str(), command_line.data(), nullptr, nullptr, TRUE,
                      CREATE_NO_WINDOW, nullptr, nullptr, &startup, &started)) {
    return outcome;
  }
  Handle process(started.hProcess);
  Handle thread(started.hThread);
  writer.reset();
  outcome.output = ReadAll(reader.get());
  DWORD exit_code = 0;
  if (WaitForSingleObject(process.get(), INFINITE) == WAIT_OBJECT_0 &&
      GetExitCodeProcess(process.get(), &exit_code)) {
    // Codes above the range of int turn negative: 0xC0000005 becomes -1073741819.
    outcome.exit_code = static_cast<int>(exit_code);
  }
  return outcome;
}

#else

ChildOutcome RunChild(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments) {
  ChildOutcome outcome;
  int ends[2];
  if (pipe(ends) != 0) return outcome;
  FileDescriptor reader(ends[0]);
  FileDescriptor writer(ends[1]);

  SpawnActions actions;
  // The child carries these actions out in the order they are added, so both copies of the write
  // end must come before the original is closed.
  posix_spawn_file_actions_adddup2(actions.Get(), writer.Get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(actions.Get(), writer.Get(), STDERR_FILENO);
  posix_spawn_file_actions_addclose(actions.Get(), reader.Get());
  posix_spawn_file_actions_addclose(actions.Get(), writer.Get());
  std::string path = program.string();
  // argv takes pointers to writable characters, so it points into these local copies, which must
  // not change or move before the spawn.
  std::vector<std::string> strings = arguments;
  std::vector<char*> argv{path.data()};
  for (std::string& argument : strings) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t child = 0;
  // The child inherits this process's environment (environ, which unistd.h declares).
  if (posix_spawn(&child, path.c_str(), actions.Get(), nullptr, argv.data(), environ) != 0) {
    return outcome;
  }
  writer.Close();
  outcome.output = ReadAll(reader.Get());
  int status = 0;
  pid_t waited = 0;
  // A signal can interrupt the wait before the child ends. A child killed by a signal fails
  // WIFEXITED, which leaves the exit code at -1.
  do {
    waited = waitpid(child, &status, 0);
  } while (waited < 0 && errno == EINTR);
  if (waited == child && WIFEXITED(status)) outcome.exit_code = WEXITSTATUS(status);
  return outcome;
}

#endif

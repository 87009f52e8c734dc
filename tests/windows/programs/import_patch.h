#pragma once

// Points this executable's import of `function` from `dll` at `replacement`, so that a test
// program can make a system call fail on demand. Returns what the import pointed at before, or
// null if the executable does not import it.
const void* ReplaceImport(const char* dll, const char* function, const void* replacement);

// Replaces an import for as long as it lives, for a test that goes on in the same process.
class ReplacedImport {
 public:
  ReplacedImport(const char* dll, const char* function, const void* replacement)
      : dll_(dll), function_(function), original_(ReplaceImport(dll, function, replacement)) {}
  ~ReplacedImport() {
    if (original_) ReplaceImport(dll_, function_, original_);
  }
  ReplacedImport(const ReplacedImport&) = delete;
  ReplacedImport& operator=(const ReplacedImport&) = delete;

  explicit operator bool() const { return original_ != nullptr; }

 private:
  const char* dll_;
  const char* function_;
  const void* original_;
};

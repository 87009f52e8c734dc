/*
 * Cuts a path after its last backslash; with none, npos + 1 wraps to 0 and keeps it whole.
 */
#include "runtime/file_name.h"

std::wstring_view FileNameOf(std::wstring_view path) {
  return path.substr(path.find_last_of(L'\\') + 1);
}

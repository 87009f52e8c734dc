# shellcheck shell=bash
# The verdict of the tests written as shell scripts: a failed check says what failed, and the test
# ends with a failure.

# fail MESSAGE...
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

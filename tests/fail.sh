# shellcheck shell=bash
# The verdict of the tests written as shell scripts: a failed check says what failed, and the test
# ends with a failure.

# fail MESSAGE...
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Under `set -e` a command that fails ends the test; this says which, so that no failure is silent.
set -E
trap 'echo "FAIL: ${BASH_SOURCE[0]##*/}:$LINENO: $BASH_COMMAND (exit status $?)" >&2' ERR

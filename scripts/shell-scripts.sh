#!/usr/bin/env bash
# shell-scripts.sh: the shell scripts that git tracks in the repository of the working folder, one
# a line: those whose file name ends in .sh, and those whose file name has no suffix and whose
# first line starts a shell, such as .ci/run. Only the file's own name counts: a dot in a folder's
# name (.ci) says nothing about the file.
set -euo pipefail
git ls-files | while read -r file; do
  case ${file##*/} in
    *.sh) echo "$file" ;;
    *.*) ;;
    *) if head -n1 "$file" 2>/dev/null | grep -Eq '^#!.*\b(ba)?sh\b'; then echo "$file"; fi ;;
  esac
done

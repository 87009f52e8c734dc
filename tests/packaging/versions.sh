# shellcheck shell=bash
# The versions the package tests build and install: the project's, and the next one, which proves
# that a newer package replaces an older one.

# upgrade_version VERSION: VERSION with its patch number one higher.
upgrade_version() {
  local major minor patch
  IFS=. read -r major minor patch <<<"$1"
  echo "$major.$minor.$((patch + 1))"
}

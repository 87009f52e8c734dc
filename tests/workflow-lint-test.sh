#!/usr/bin/env bash
# workflow-lint-test.sh SOURCE_DIR: lint's check of the workflows passes the repository's own and
# fails each of them with a key the workflow syntax does not know planted in it.
set -euo pipefail
source_dir=$(cd "$1" && pwd)
# shellcheck source=SCRIPTDIR/fail.sh
source "$source_dir/tests/fail.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/.github"
cp -r "$source_dir/.github/workflows" "$work/.github/"
lint() { "$source_dir/scripts/lint-workflows.sh" "$work" >"$work/report" 2>&1; }

lint || fail "the repository's workflows do not pass:"$'\n'"$(cat "$work/report")"
for workflow in "$work"/.github/workflows/*.yml; do
  cp "$workflow" "$work/original"
  echo "planted-key: true" >>"$workflow"
  ! lint || fail "a planted key in $(basename "$workflow") passed"
  grep -q 'unexpected key "planted-key"' "$work/report" ||
    fail "the report on $(basename "$workflow") does not name the planted key:"$'\n'"$(cat "$work/report")"
  mv "$work/original" "$workflow"
done
echo "workflows: the repository's pass, a planted key fails each"

#!/usr/bin/env bash
# Builds the stored form fuzzer in its configured build folder (make fuzz configures it) and runs
# it for the given number of seconds (60 by default). The corpus it grows stays in
# build/fuzz/corpus for the next run; a crashing input is written to build/fuzz/findings/ and ends
# the run with a non-zero status.
set -euo pipefail
seconds=${1:-60}
cd "$(dirname "$0")/../.."
cmake --build --preset fuzz
build=build/fuzz
mkdir -p $build/corpus $build/findings
exec $build/tests/fuzz/stored_form_fuzzer -max_total_time="$seconds" -print_final_stats=1 \
  -dict=tests/fuzz/stored_form.dict -artifact_prefix=$build/findings/ \
  $build/corpus $build/tests/fuzz/seeds

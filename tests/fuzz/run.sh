#!/usr/bin/env bash
# run.sh FUZZER SEEDS WORK: runs the stored form fuzzer (make fuzz builds the target `fuzz`, which
# calls this) for FUZZ_SECONDS seconds, 60 by default, from the seeds and the corpus it grew in
# earlier runs, which stays in WORK/corpus for the next run. A crashing input is written to
# WORK/findings/ and ends the run with a non-zero status.
set -euo pipefail
fuzzer=$1 seeds=$2 work=$3
here=$(dirname "$0")
mkdir -p "$work/corpus" "$work/findings"
exec "$fuzzer" -max_total_time="${FUZZ_SECONDS:-60}" -print_final_stats=1 \
  -dict="$here/stored_form.dict" -artifact_prefix="$work/findings/" "$work/corpus" "$seeds"

#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# in build-fuzz/ and runs each for a bounded time, several at once.
#
#   scripts/fuzz.sh [target ...]       every target when none is named
#   FUZZ_SECONDS=600 scripts/fuzz.sh   longer runs (30 s per target by default; the
#                                      small readers below run half as long)
#   FUZZ_JOBS=4                        targets run side by side (default: the processors)
#
# A target that finds an input breaking its reader's properties (or crashing it) stops;
# the input is saved in tests/fuzz/findings/<target>/ and the script fails. Inputs that
# widen the coverage gather in build-fuzz/corpus/<target>/, outside the tree.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-30}
# Readers of small files with few forms, whose runs cover them within seconds.
small_readers=" workarea totalling footer missinglist printeroffset copyfolders extract liveconversion "
small_seconds=$(( (seconds + 1) / 2 ))
jobs=${FUZZ_JOBS:-$(nproc)}
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed; the fuzz targets are not built"
  exit 0
fi
cmake -S tests/fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in tests/fuzz/targets/fuzz_*.cpp; do
    name=$(basename "$source" .cpp)
    targets+=("${name#fuzz_}")
  done
fi

mkdir -p build-fuzz/logs
run_target() {
  local t=$1
  local maxlen=4096
  local time=$seconds
  [[ "$small_readers" == *" $t "* ]] && time=$small_seconds
  [ "$t" = package ] && maxlen=12000
  mkdir -p "build-fuzz/corpus/$t" "tests/fuzz/findings/$t"
  # The first corpus folder receives the new inputs; the seeds in the tree are only read.
  # A smaller quarantine keeps long runs under the memory limit: with the default one the
  # allocator's memory keeps growing for hundreds of thousands of runs, though nothing leaks.
  ASAN_OPTIONS=abort_on_error=1:quarantine_size_mb=32 UBSAN_OPTIONS=print_stacktrace=1 \
    "build-fuzz/fuzz_$t" -max_total_time="$time" -max_len="$maxlen" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="tests/fuzz/findings/$t/" \
      "build-fuzz/corpus/$t" "tests/fuzz/corpus/$t" >"build-fuzz/logs/$t.log" 2>&1
}

failed=()
status_dir=$(mktemp -d)
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 0.2; done
  ( if run_target "$t"; then touch "$status_dir/$t.ok"; fi ) &
done
wait

for t in "${targets[@]}"; do
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/logs/$t.log" | grep -o '[0-9]*$' || echo "?")
  if [ -f "$status_dir/$t.ok" ]; then
    echo "fuzz $t: $runs runs, nothing found"
  else
    failed+=("$t")
    echo "fuzz $t: FINDING (log build-fuzz/logs/$t.log, input in tests/fuzz/findings/$t/)"
    grep -E "property violated|ERROR: |runtime error|SUMMARY|Test unit written" "build-fuzz/logs/$t.log" | head -20 || true
  fi
done
rm -rf "$status_dir"
[ ${#failed[@]} -eq 0 ]

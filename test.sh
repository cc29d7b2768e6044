#!/usr/bin/env bash
# Builds the suite and runs every test with ctest, offscreen; then the crash tests (kill -9
# over every rewrite) and, when clang is installed, each fuzz target for a bounded time
# (scripts/fuzz.sh; FUZZ_SECONDS=0 leaves the fuzzing out).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)" -LE crash
SECONDS=0
ctest --test-dir build --output-on-failure -j"$(nproc)" -L crash
echo "crash tests: ${SECONDS} s"
if [ "${FUZZ_SECONDS:-30}" != 0 ]; then
  SECONDS=0
  ./scripts/fuzz.sh
  echo "fuzzing: ${SECONDS} s"
fi

#!/usr/bin/env bash
# Builds the four programs and their installation files (./test.sh builds the tests and
# benchmarks), lays out the working folder work/ from the installation files when it has
# none (the programs are refreshed every time), and starts TALMER in it.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target TALMER KESTRA update VOSKAR installation
mkdir -p work
for program in TALMER KESTRA update VOSKAR; do
  [ -f "build/install/$program" ] && cp -f "build/install/$program" work/
done
for f in build/install/*; do
  name=$(basename "$f")
  [ -x "$f" ] && continue
  [ -e "work/$name" ] || cp "$f" "work/$name"
done
[ -e work/TALMER.MDB ] || cp work/TALMER.MCO work/TALMER.MDB
cd work
exec ./TALMER

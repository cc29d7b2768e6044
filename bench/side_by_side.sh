#!/bin/sh
# Month processing side by side on one generated book: process_month, a bare sqlite3
# group-by scan of the same journal table and `ledger balance` on the same notes, each a
# whole process, run in turn RUNS times. Prints every run and the medians: elapsed
# milliseconds (date +%s%N around the process) and peak memory (/usr/bin/time %M, KB).
#
#   bench/side_by_side.sh BUILD_DIR BOOK_DIR [RUNS]
#
# BOOK_DIR is made by `process_month --make-book BOOK_DIR` when it holds no TALMER.MDB.
set -eu
build=$1
book=$2
runs=${3:-7}
[ -f "$book/TALMER.MDB" ] || "$build/bench/process_month" --make-book "$book"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

measure() {
    name=$1
    shift
    start=$(date +%s%N)
    /usr/bin/time -f "%M" -o "$out/mem" "$@" >/dev/null 2>"$out/err" || true
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000000 ))
    echo "$name $ms $(cat "$out/mem")" | tee -a "$out/all"
}

i=0
while [ "$i" -lt "$runs" ]; do
    measure process_month "$build/bench/process_month" "$book" MARTIE
    measure sqlite3 sqlite3 "$book/TALMER.MDB" 'SELECT CONTD, SUM(SUME) FROM "MARTIE_JUR" GROUP BY CONTD'
    measure ledger ledger -f "$book/book.ledger" balance
    i=$((i + 1))
done

echo "medians (ms elapsed, KB peak):"
for name in process_month sqlite3 ledger; do
    ms=$(awk -v n="$name" '$1 == n { print $2 }' "$out/all" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    kb=$(awk -v n="$name" '$1 == n { print $3 }' "$out/all" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    echo "$name $ms $kb"
done

#!/bin/sh
# The account sheet of one large account side by side: account_sheet (the period
# extraction, the text page and its paging in the viewer, as the sheet button runs them)
# and the same extraction and sheet in SQL with the sqlite3 shell (sheet.sql) followed by
# `split` of the page into parts of 230 lines, each a whole process (the SQL side one
# shell running both), run in turn RUNS times. Prints every run and the medians: elapsed
# seconds and peak memory (KB) as /usr/bin/time reports them for the whole process.
#
#   bench/side_by_side_sheet.sh BUILD_DIR BOOK_DIR [RUNS]
#
# BOOK_DIR is made by `account_sheet --make-book BOOK_DIR` when it holds no TALMER.MDB.
set -eu
build=$1
book=$2
runs=${3:-7}
[ -f "$book/TALMER.MDB" ] || "$build/bench/account_sheet" --make-book "$book" 2>/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

measure() {
    name=$1
    shift
    /usr/bin/time -f "%e %M" -o "$out/measure" "$@" >/dev/null 2>"$out/err" || true
    echo "$name $(cat "$out/measure")" | tee -a "$out/all"
}

i=0
while [ "$i" -lt "$runs" ]; do
    measure account_sheet "$build/bench/account_sheet" "$book" 5121
    measure sqlite3+split sh -c "cd '$book' && sqlite3 TALMER.MDB < sheet.sql && rm -rf VIEWs_sql && mkdir VIEWs_sql && split -l 230 TIPAR_SQL.TXT VIEWs_sql/"
    i=$((i + 1))
done

echo "medians (s elapsed, KB peak):"
for name in account_sheet sqlite3+split; do
    s=$(awk -v n="$name" '$1 == n { print $2 }' "$out/all" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    kb=$(awk -v n="$name" '$1 == n { print $3 }' "$out/all" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    echo "$name $s $kb"
done

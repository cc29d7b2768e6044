#!/bin/sh
# The report pages on large books side by side with the same work in SQL: each program as
# the window runs it, and where there is one the same page made by the sqlite3 shell, each
# a whole process, run in turn RUNS times. Prints every run and, for each, the medians of
# elapsed seconds and peak memory (KB) as /usr/bin/time reports them for the whole process
# (start, library loading and exit included).
#
#   bench/side_by_side_pages.sh BUILD_DIR WORK_DIR [RUNS] [ONLY]
#
# WORK_DIR receives the books when they are missing: sheet/ (a year of 1,003,390 notes,
# account_sheet --make-book), month50k/ and month5k/ (50,000 and 5,000 analytic accounts,
# kestra_pages --make-book, with the archived balances of the period). ONLY, a pattern,
# runs only the measures whose name holds it.
set -eu
build=$1
work=$2
runs=${3:-3}
only=${4:-}
b=$build/bench
mkdir -p "$work/sheet" "$work/month50k" "$work/month5k"
[ -f "$work/sheet/TALMER.MDB" ] || "$b/account_sheet" --make-book "$work/sheet" 1003390 2>/dev/null
[ -f "$work/month50k/DUNSO.MCO" ] || "$b/kestra_pages" --make-book "$work/month50k" 50000 2>/dev/null
[ -f "$work/month5k/DUNSO.MCO" ] || "$b/kestra_pages" --make-book "$work/month5k" 5000 2>/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

measure() {
    name=$1
    shift
    case "$name" in *"$only"*) ;; *) return 0 ;; esac
    /usr/bin/time -f "%e %M" -o "$out/measure" "$@" >/dev/null 2>"$out/err" || echo "$name failed: $(tail -1 "$out/err")"
    echo "$name $(cat "$out/measure")" | tee -a "$out/all"
}

s=$work/sheet
m=$work/month50k
k=$work/month5k
i=0
while [ "$i" -lt "$runs" ]; do
    measure fisacont-one "$b/account_sheet" "$s" 5121
    measure fisacont-one-sql sh -c "cd '$s' && sqlite3 TALMER.MDB < sheet.sql && rm -rf VIEWs_sql && mkdir VIEWs_sql && split -l 230 TIPAR_SQL.TXT VIEWs_sql/"
    measure fisacont-all "$b/account_sheet" "$s" "TOATE CONTURILE"
    measure fisacont-all-sql sh -c "cd '$s' && sqlite3 TALMER.MDB < sheet_all.sql"
    measure fisacont-one-html "$b/account_sheet" "$s" 5121 --html
    measure fisacont-all-html "$b/account_sheet" "$s" "TOATE CONTURILE" --html
    rm -f "$s/TIPAR.HTM" "$s/TIPAR_SQL.TXT"
    for p in bala bala-html sintetic sintetic-html; do
        measure "$p" "$b/balance_pages" "$m" "$p"
        case $p in *html) ;; *) measure "$p-sql" sh -c "cd '$m' && sqlite3 TALMER.MDB < $p.sql" ;; esac
    done
    measure kestra-analytic-50k "$b/kestra_pages" "$m" analytic
    measure kestra-analytic-50k-sql sh -c "cd '$m' && sqlite3 TALMER.MDB < bala.sql"
    measure kestra-analytic-5k "$b/kestra_pages" "$k" analytic
    measure kestra-analytic-5k-sql sh -c "cd '$k' && sqlite3 TALMER.MDB < bala.sql"
    measure kestra-period-50k "$b/kestra_pages" "$m" period
    measure kestra-period-5k "$b/kestra_pages" "$k" period
    i=$((i + 1))
done

echo "medians (s elapsed, KB peak):"
for name in $(awk '{ print $1 }' "$out/all" | awk '!seen[$0]++'); do
    s=$(awk -v n="$name" '$1 == n { print $2 }' "$out/all" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    kb=$(awk -v n="$name" '$1 == n { print $3 }' "$out/all" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    echo "$name $s $kb"
done

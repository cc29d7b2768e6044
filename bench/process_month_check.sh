#!/usr/bin/env bash
# process_month_check.sh PROCESS_MONTH: the exit status of process_month on a small
# generated book, so that scripts and benchmarks can trust it: 0 for a month processed
# and stored; non-zero for a store that fails on a full disk, for a chart that lacks an
# account (nothing stored), and for a month that is no month name.
set -u
bin=${1:?usage: process_month_check.sh PROCESS_MONTH}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

book() {
    rm -rf "$work/book"
    mkdir "$work/book"
    "$bin" --make-book "$work/book" 40 400 >/dev/null 2>&1 || { echo "cannot make the book"; exit 1; }
}

expect() {
    local want=$1 label=$2
    shift 2
    "$@" >"$work/out" 2>&1
    local got=$?
    if { [ "$want" = 0 ] && [ "$got" != 0 ]; } || { [ "$want" != 0 ] && [ "$got" = 0 ]; }; then
        echo "FAIL: $label: exit status $got"
        sed 's/^/    /' "$work/out"
        failures=$((failures + 1))
    else
        echo "ok: $label: exit status $got"
    fi
}

book
expect 0 "month processed and stored" "$bin" "$work/book" MARTIE

# A full disk when the balance is stored: files may not grow past 1 KiB (the journal of
# the store), and the signal of that limit is ignored so that the write fails instead.
book
expect 1 "store on a full disk" bash -c 'trap "" XFSZ; ulimit -f 1; exec "$0" "$1" MARTIE' \
    "$bin" "$work/book"

# The chart lacks an account of the previous balance: the run completes, nothing is stored.
book
sed -i '1d' "$work/book/CONTURI.MCO"
expect 1 "account missing from the chart" "$bin" "$work/book" MARTIE

book
expect 1 "no month name" "$bin" "$work/book" martie

echo "$((4 - failures)) passed, $failures failed"
[ "$failures" = 0 ]

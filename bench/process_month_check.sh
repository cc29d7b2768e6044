#!/usr/bin/env bash
# process_month_check.sh PROCESS_MONTH: the exit status of process_month on a small
# generated book, so that scripts and benchmarks can trust it: 0 for a month processed
# and stored; 1 for a store that fails on a full disk, for a chart that lacks an account
# (nothing stored), and for a month that is no month name. And that of the drivers'
# --make-book (one main for every driver): 0 for a book made into a folder that is
# missing, parents included; 1, with the reason, for a folder that cannot be made and
# for a book that cannot be written whole.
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
    if [ "$got" != "$want" ]; then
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

# A book made into a folder that is missing, with its parent: the folders are made.
expect 0 "book made into a missing folder" "$bin" --make-book "$work/new/book" 40 400
expect 0 "month of the book made there" "$bin" "$work/new/book" MARTIE

# A folder that cannot be made (its parent is a file): the reason, and exit status 1.
touch "$work/file"
expect 1 "book into a folder that cannot be made" "$bin" --make-book "$work/file/book" 40 400
if grep -q "cannot make the folder" "$work/out"; then
    echo "ok: the reason given"
else
    echo "FAIL: no reason given"
    failures=$((failures + 1))
fi

# A book whose files cannot be written whole (a full disk, as above): exit status 1.
expect 1 "book on a full disk" bash -c 'trap "" XFSZ; ulimit -f 1; exec "$0" --make-book "$1" 40 400' \
    "$bin" "$work/full"

echo "$((9 - failures)) passed, $failures failed"
[ "$failures" = 0 ]

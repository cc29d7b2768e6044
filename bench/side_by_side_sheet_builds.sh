#!/bin/sh
# The account sheet of two builds side by side on one book: `account_sheet BOOK_DIR ACCOUNT`
# of BUILD_A, then of BUILD_B, RUNS rounds in turn (the first round taken as a warm-up and
# left out). Prints each run's steps as the program reports them, then for each step
# (extraction, page, viewer, total) the median of each build and the median of the rounds'
# own ratios B/A, the lowest and highest in brackets.
#
#   bench/side_by_side_sheet_builds.sh BUILD_A BUILD_B BOOK_DIR [RUNS] [ACCOUNT]
#
# BOOK_DIR is made by BUILD_B's `account_sheet --make-book BOOK_DIR` when it holds no
# TALMER.MDB. ACCOUNT is 5121 by default.
set -eu
a=$1
b=$2
book=$3
runs=${4:-9}
account=${5:-5121}
[ -f "$book/TALMER.MDB" ] || "$b/bench/account_sheet" --make-book "$book" >/dev/null 2>&1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# One run: "NAME ROUND extraction page viewer total" (milliseconds).
run() {
    name=$1
    build=$2
    round=$3
    line=$("$build/bench/account_sheet" "$book" "$account" 2>/dev/null | grep '^extraction ')
    echo "$name $round: $line"
    echo "$line" | sed 's/[,;()]/ /g' |
        awk -v n="$name" -v r="$round" '{ print n, r, $2, $5, $8, $13 }' >>"$out/all"
}

i=0
while [ "$i" -le "$runs" ]; do
    run A "$a" "$i"
    run B "$b" "$i"
    i=$((i + 1))
done

echo "medians over rounds 1..$runs (ms), ratio B/A: median of the rounds' ratios [lowest, highest]:"
col=3
for step in extraction page viewer total; do
    awk -v c="$col" -v s="$step" '
        $2 > 0 { v[$1, $2] = $c; rounds[$2] = 1 }
        function median(arr, n,   i, j, t) {
            for (i = 2; i <= n; i++) for (j = i; j > 1 && arr[j - 1] > arr[j]; j--) { t = arr[j]; arr[j] = arr[j - 1]; arr[j - 1] = t }
            return n % 2 ? arr[(n + 1) / 2] : (arr[n / 2] + arr[n / 2 + 1]) / 2
        }
        END {
            n = 0
            for (r in rounds) { n++; A[n] = v["A", r]; B[n] = v["B", r]; R[n] = v["B", r] / v["A", r] }
            ma = median(A, n); mb = median(B, n); mr = median(R, n)
            printf "%-10s A %8.1f  B %8.1f  B/A %.3f [%.3f, %.3f]\n", s, ma, mb, mr, R[1], R[n]
        }' "$out/all"
    col=$((col + 1))
done

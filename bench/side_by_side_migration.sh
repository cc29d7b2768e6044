#!/bin/sh
# The migration of a large accounting database side by side with one-way copies of the
# same rows, each a whole process, run in turn RUNS times:
#   - `migrate_book BOOK_DIR`: the migration as the updater runs it (checks, migration
#     copy of the template, every row of the copy list moved and checked, replacement of
#     TALMER.MDB in one journalled transaction);
#   - `migrate_book --row-copy BOOK_DIR`: the one-way row copy: the template copied to
#     ROWCOPY.TMP, every table of the copy list moved in one transaction by a prepared
#     SELECT and a prepared INSERT, each value handed over as read (sqlite3_bind_value),
#     nothing checked, nothing replaced;
#   - `sqlite3` INSERT ... SELECT: one shell copying the template to SQLCOPY.TMP and running
#     the `sqlite3` shell on it: ATTACH of TALMER.MDB, then in one transaction
#     `INSERT INTO main."T" SELECT * FROM old."T"` for every table of TALMER.MDB (tables of
#     the same structure: SQLite moves whole records without reading their values).
# Prints every run and the medians: elapsed seconds and peak memory (KB) as /usr/bin/time
# reports them for the whole process (start, library loading and exit included).
#
#   bench/side_by_side_migration.sh BUILD_DIR BOOK_DIR [RUNS]
#
# BOOK_DIR is made by `migrate_book --make-book BOOK_DIR` when it holds no TALMER.MDB.
# The migration leaves the book as it found it (same structure, same rows), so runs repeat.
set -eu
build=$1
book=$2
runs=${3:-7}
[ -f "$book/TALMER.MDB" ] || "$build/bench/migrate_book" --make-book "$book"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

{
    echo "ATTACH 'TALMER.MDB' AS old;"
    echo "BEGIN;"
    sqlite3 "$book/TALMER.MDB" "SELECT 'INSERT INTO main.\"' || name || '\" SELECT * FROM old.\"' || name || '\";' FROM sqlite_master WHERE type = 'table' ORDER BY name"
    echo "COMMIT;"
} > "$book/rowcopy.sql"

measure() {
    name=$1
    shift
    /usr/bin/time -f "%e %M" -o "$out/measure" "$@" >/dev/null 2>"$out/err" || {
        cat "$out/err" >&2
        exit 1
    }
    echo "$name $(cat "$out/measure")" | tee -a "$out/all"
}

i=0
while [ "$i" -lt "$runs" ]; do
    measure migrate_book "$build/bench/migrate_book" "$book"
    measure row_copy "$build/bench/migrate_book" --row-copy "$book"
    measure insert_select sh -c "cd '$book' && rm -f SQLCOPY.TMP && cp TALMER.MCO SQLCOPY.TMP && sqlite3 SQLCOPY.TMP < rowcopy.sql"
    i=$((i + 1))
done

echo "medians (s elapsed, KB peak):"
for name in migrate_book row_copy insert_select; do
    s=$(awk -v n="$name" '$1 == n { print $2 }' "$out/all" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    kb=$(awk -v n="$name" '$1 == n { print $3 }' "$out/all" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    echo "$name $s $kb"
done

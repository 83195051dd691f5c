#!/usr/bin/env bash
# Times `pallora-cli scores` over a data folder of many subjects with random
# answers against sqlite3 reading the same answer rows to /dev/null.
#
#   bench/run_scores_bench.sh [BUILD_DIR] [SUBJECTS]
#
# BUILD_DIR defaults to ./build-bench (configured and built here with
# -DPALLORA_BUILD_BENCH=ON when missing), SUBJECTS to 100000.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
src=$(dirname "$here")
build=${1:-$src/build-bench}
subjects=${2:-100000}

if [ ! -x "$build/src/pallora-cli" ]; then
    cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPALLORA_BUILD_TESTS=OFF -DPALLORA_BUILD_BENCH=ON >/dev/null
    make -C "$build" -j2 pallora-cli bench_scoring >/dev/null
fi
cli=$build/src/pallora-cli

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=$work/data
"$cli" init --data-dir "$data" >/dev/null

# Random answers "1".."3", about one in fifty left empty.
answer="CASE WHEN abs(random()) % 50 = 0 THEN '' ELSE CAST(abs(random()) % 3 + 1 AS TEXT) END"
cols1=$(seq -s, 1 100 | sed 's/[0-9]\+/"&"/g')
cols2=$(seq -s, 101 187 | sed 's/[0-9]\+/"&"/g')
vals1=$(for _ in $(seq 1 100); do printf '%s,' "$answer"; done)
vals2=$(for _ in $(seq 101 187); do printf '%s,' "$answer"; done)

start=$(date +%s.%N)
sqlite3 "$data/DBpalor.mdb" >/dev/null <<SQL
PRAGMA journal_mode=OFF;
PRAGMA synchronous=OFF;
BEGIN;
WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < $subjects)
INSERT INTO IDE (Code, FName, LName, Sen, Tahsil, Date, Time, Taahol, Jens, "Group")
SELECT x, 'نام ' || x, 'خانواده ' || x, 18 + x % 50, 'ليسانس', '1403/01/17', '10:00:00', 'مجرد',
       CASE x % 2 WHEN 0 THEN 'مرد' ELSE 'زن' END, char(65 + x % 7) FROM n;
WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < $subjects)
INSERT INTO Answer (Code, $cols1) SELECT x, ${vals1%,} FROM n;
WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < $subjects)
INSERT INTO Answer2 (Code, $cols2) SELECT x, ${vals2%,} FROM n;
COMMIT;
SQL
made=$(echo "$(date +%s.%N) - $start" | bc)
printf 'folder of %d subjects made in %.1f s (%s)\n' "$subjects" "$made" "$(du -sh "$data/DBpalor.mdb" | cut -f1)"

# The same rows the export reads: every subject with its first Answer and
# Answer2 row, in stored order.
floor_sql="SELECT i.*, a.*, b.* FROM IDE i
 LEFT JOIN Answer a ON a.rowid = (SELECT rowid FROM Answer WHERE Code = i.Code ORDER BY rowid LIMIT 1)
 LEFT JOIN Answer2 b ON b.rowid = (SELECT rowid FROM Answer2 WHERE Code = i.Code ORDER BY rowid LIMIT 1)
 ORDER BY i.rowid;"

best() { # best of three wall-clock runs, in seconds
    local b=""
    for _ in 1 2 3; do
        local s e t
        s=$(date +%s.%N)
        "$@" >/dev/null
        e=$(date +%s.%N)
        t=$(echo "$e - $s" | bc)
        if [ -z "$b" ] || [ "$(echo "$t < $b" | bc)" = 1 ]; then b=$t; fi
    done
    echo "$b"
}

sqlite_s=$(best sqlite3 -csv "$data/DBpalor.mdb" "$floor_sql")
csv_s=$(best "$cli" scores --data-dir "$data")
json_s=$(best "$cli" scores --data-dir "$data" --format json)

rows=$("$cli" scores --data-dir "$data" | wc -l)
printf 'sqlite3 reading the answer rows:   %6.2f s\n' "$sqlite_s"
printf 'pallora-cli scores (csv):          %6.2f s  (%.2fx, %d lines)\n' "$csv_s" "$(echo "$csv_s / $sqlite_s" | bc -l)" "$rows"
printf 'pallora-cli scores --format json:  %6.2f s  (%.2fx)\n' "$json_s" "$(echo "$json_s / $sqlite_s" | bc -l)"

if [ -x "$build/bench/bench_scoring" ]; then
    "$build/bench/bench_scoring" --benchmark_min_time=1
fi

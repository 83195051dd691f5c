#!/usr/bin/env bash
# Start-up to the first painted main window with 100 and with 100,000
# subjects, against a bare Qt window showing one label, under Xvfb.
#
#   bench/run_startup_bench.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR defaults to ./build-bench (configured and built here with
# -DPALLORA_BUILD_BENCH=ON when missing), RUNS to 15 (the median is printed).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
src=$(dirname "$here")
build=${1:-$src/build-bench}
runs=${2:-15}

if [ ! -x "$build/src/pallora" ] || [ ! -x "$build/bench/app/bench_bare_window" ]; then
    cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPALLORA_BUILD_TESTS=OFF -DPALLORA_BUILD_BENCH=ON >/dev/null
    make -C "$build" -j2 pallora pallora-cli bench_bare_window >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for n in 100 100000; do
    "$build/src/pallora-cli" init --data-dir "$work/d$n" >/dev/null
    sqlite3 "$work/d$n/DBpalor.mdb" >/dev/null <<SQL
PRAGMA journal_mode=OFF;
BEGIN;
WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < $n)
INSERT INTO IDE (Code, FName, LName, Jens, "Group") SELECT x, 'نام ' || x, 'خانواده ' || x, 'زن', 'A' FROM n;
WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < $n)
INSERT INTO Answer (Code, "1", "50", "100") SELECT x, '1', '2', '3' FROM n;
WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < $n)
INSERT INTO Answer2 (Code, "101", "187") SELECT x, '2', '3' FROM n;
COMMIT;
SQL
done

# Median wall time and median processor time (user + system) of a command
# over $runs runs, in milliseconds.  The processor time is what the ratios
# use: on a shared machine the wall time swings with the neighbours' load.
median() {
    local walls=() cpus=()
    for _ in $(seq 1 "$runs"); do
        local t0 t1 cpu out
        out=$(mktemp)
        t0=$(date +%s%N)
        /usr/bin/time -f '%U %S' -o "$out" "$@" >/dev/null 2>&1
        t1=$(date +%s%N)
        cpu=$(tail -1 "$out")
        rm -f "$out"
        walls+=($(((t1 - t0) / 1000000)))
        cpus+=($(echo "$cpu" | awk '{printf "%d", ($1 + $2) * 1000}'))
    done
    local mid=$(((runs + 1) / 2))
    echo "$(printf '%s\n' "${walls[@]}" | sort -n | sed -n "${mid}p") $(printf '%s\n' "${cpus[@]}" | sort -n | sed -n "${mid}p")"
}

# The office check looks for a handler of Word documents; a fake one keeps
# its warning from standing in the way.
mkdir -p "$work/applications"
cat >"$work/applications/pallora-bench-docx.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=docx
Exec=true %f
MimeType=application/vnd.openxmlformats-officedocument.wordprocessingml.document;
DESKTOP
export XDG_DATA_HOME=$work XDG_DATA_DIRS=$work:/usr/share

results=$(xvfb-run -a -s "-screen 0 1366x768x24" bash -c "
    $(declare -f median)
    runs=$runs
    echo bare \$(median '$build/bench/app/bench_bare_window')
    echo small \$(median '$build/src/pallora' --data-dir '$work/d100' --exit-when-shown)
    echo large \$(median '$build/src/pallora' --data-dir '$work/d100000' --exit-when-shown)
")
field() { echo "$results" | awk -v k="$1" -v n="$2" '$1==k{print $n}'; }
printf '%-34s %8s %8s\n' "" "wall ms" "cpu ms"
printf '%-34s %8d %8d\n' "bare Qt window with one label" "$(field bare 2)" "$(field bare 3)"
printf '%-34s %8d %8d\n' "pallora, 100 subjects" "$(field small 2)" "$(field small 3)"
printf '%-34s %8d %8d\n' "pallora, 100,000 subjects" "$(field large 2)" "$(field large 3)"
ratio() { echo "$1 / $2" | bc -l | xargs printf '%.2f'; }
echo "processor time: 100 subjects $(ratio "$(field small 3)" "$(field bare 3)") x bare," \
     "100,000 subjects $(ratio "$(field large 3)" "$(field bare 3)") x bare," \
     "$(ratio "$(field large 3)" "$(field small 3)") x 100 subjects"

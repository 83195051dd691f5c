#!/usr/bin/env bash
# Times a whole-record backup of a 100,000-subject data folder (every tenth
# subject with a saved interpretation, the clinic row, a logo) with
# `pallora-cli backup` against `cp` of the database and against the floor of
# the same work (`cp` of the database, the sqlite3 shell adding the other
# tables, `sync` of the file and of its folder), and a 50 MB download from an
# https server on 127.0.0.1 (the tests' certificate) with the program's
# downloader against `curl`.
#
#   bench/maintenance/run_maintenance_bench.sh [BUILD_DIR] [SUBJECTS] [MEGABYTES]
#
# BUILD_DIR defaults to ./build-bench (configured and built here with
# -DPALLORA_BUILD_BENCH=ON when missing), SUBJECTS to 100000, MEGABYTES to 50.
# Needs sqlite3, curl, python3 (the server) and GNU time.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
build=${1:-$src/build-bench}
subjects=${2:-100000}
megabytes=${3:-50}
runs=5

if [ ! -x "$build/src/pallora-cli" ] || [ ! -x "$build/bench/maintenance/bench_fetch" ]; then
    cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPALLORA_BUILD_TESTS=OFF -DPALLORA_BUILD_BENCH=ON >/dev/null
    cmake --build "$build" -j2 --target pallora-cli bench_fetch >/dev/null
fi
cli=$build/src/pallora-cli

work=$(mktemp -d)
server=""
cleanup() { [ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

# median of $runs wall-clock runs of a command, in seconds
median() {
    local times=()
    for _ in $(seq 1 "$runs"); do
        local s e
        s=$(date +%s.%N)
        "$@" >/dev/null 2>&1
        e=$(date +%s.%N)
        times+=("$(echo "$e - $s" | bc)")
    done
    printf '%s\n' "${times[@]}" | sort -g | sed -n "$(( (runs + 1) / 2 ))p"
}

# --- backup ------------------------------------------------------------
data=$work/data
"$cli" init --data-dir "$data" >/dev/null
answer="CASE WHEN abs(random()) % 50 = 0 THEN '' ELSE CAST(abs(random()) % 3 + 1 AS TEXT) END"
cols1=$(seq -s, 1 100 | sed 's/[0-9]\+/"&"/g')
cols2=$(seq -s, 101 187 | sed 's/[0-9]\+/"&"/g')
vals1=$(for _ in $(seq 1 100); do printf '%s,' "$answer"; done)
vals2=$(for _ in $(seq 101 187); do printf '%s,' "$answer"; done)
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
sqlite3 "$data/ThemeB.skn" >/dev/null <<SQL
WITH RECURSIVE n(x) AS (SELECT 10 UNION ALL SELECT x + 10 FROM n WHERE x < $subjects)
INSERT INTO TafSave (Code, Comment) SELECT x, hex(randomblob(500)) FROM n;
SQL
sqlite3 "$data/Theme.skn" "UPDATE Theme SET Name = 'کلينيک', Adress = 'تهران'"
head -c 60000 /dev/urandom >"$data/PalloraLogo.jpg"
db=$data/DBpalor.mdb
printf 'database of %d subjects: %s\n' "$subjects" "$(du -h "$db" | cut -f1)"
out=$work/backup.mdbB
# The same tables added to a copy as the program adds them.
floor="cp '$db' '$out' && sqlite3 '$out' \"ATTACH '$data/ThemeB.skn' AS b; ATTACH '$data/Theme.skn' AS t;
BEGIN; CREATE TABLE TafSave (Code TEXT, Comment TEXT, Taf TEXT); CREATE TABLE Theme (Name TEXT, Adress TEXT,
T1 TEXT, T2 TEXT, T3 TEXT, T4 TEXT, T5 TEXT, T6 TEXT, Check1 TEXT); CREATE TABLE PalloraLogo (Picture BLOB);
INSERT INTO TafSave SELECT Code, Comment, Taf FROM b.TafSave; INSERT INTO Theme SELECT * FROM t.Theme;
INSERT INTO PalloraLogo VALUES (readfile('$data/PalloraLogo.jpg')); COMMIT;\" && sync '$out' && sync '$work'"
cp_s=$(median cp "$db" "$out")
cpsync_s=$(median sh -c "cp '$db' '$out' && sync '$out'")
floor_s=$(median sh -c "$floor")
backup_s=$(median "$cli" backup --data-dir "$data" --to "$out" --replace)
[ "$(sqlite3 "$out" "SELECT (SELECT COUNT(*) FROM IDE) || ' ' || (SELECT COUNT(*) FROM TafSave)")" = \
    "$subjects $((subjects / 10))" ] || { echo "the backup does not hold the record" >&2; exit 1; }
printf 'cp of the database:             %6.3f s\n' "$cp_s"
printf 'cp, then sync of the copy:      %6.3f s\n' "$cpsync_s"
printf 'cp, tables added, file and folder synced (floor): %6.3f s\n' "$floor_s"
printf 'pallora-cli backup:             %6.3f s  (%.2fx cp+sync, %.2fx the floor)\n' "$backup_s" \
    "$(echo "$backup_s / $cpsync_s" | bc -l)" "$(echo "$backup_s / $floor_s" | bc -l)"

# --- download ----------------------------------------------------------
site=$work/site
mkdir -p "$site/Soft/Pallora"
head -c "$((megabytes * 1024 * 1024))" /dev/urandom >"$site/Soft/Pallora/setup-Pallora.exe"
port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
tls=$src/tests/maintenance/tls
/usr/bin/python3 - "$port" "$site" "$tls" >/dev/null 2>&1 <<'PY' &
import functools, http.server, ssl, sys
port, root, tls = int(sys.argv[1]), sys.argv[2], sys.argv[3]
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=root)
httpd = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(tls + "/server.pem", tls + "/server.key")
httpd.socket = context.wrap_socket(httpd.socket, server_side=True)
httpd.serve_forever()
PY
server=$!
url=https://127.0.0.1:$port/Soft/Pallora/setup-Pallora.exe
curl() { command curl --cacert "$tls/ca.pem" "$@"; }
fetch() { "$build/bench/maintenance/bench_fetch" --ca "$tls/ca.pem" "$@"; }
for _ in $(seq 1 50); do curl -s -o /dev/null "$url" && break; sleep 0.1; done
sum=$(sha256sum "$site/Soft/Pallora/setup-Pallora.exe" | cut -c1-64)
curl_s=$(median curl -s -o "$work/curl.exe" "$url")
curlsync_s=$(median sh -c "curl --cacert '$tls/ca.pem' -s -o '$work/curl.exe' '$url' && sync '$work/curl.exe'")
curlsum_s=$(median sh -c "curl --cacert '$tls/ca.pem' -s -o '$work/curl.exe' '$url' && sync '$work/curl.exe' && sha256sum '$work/curl.exe'")
fetch_s=$(median fetch "$url" "$work/fetch.exe")
fetchsum_s=$(median fetch "$url" "$work/fetch.exe" "$sum")
cmp -s "$site/Soft/Pallora/setup-Pallora.exe" "$work/fetch.exe" || { echo "download differs" >&2; exit 1; }
mem() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
printf 'curl, %d MB:                          %6.3f s\n' "$megabytes" "$curl_s"
printf 'curl, then sync:                      %6.3f s\n' "$curlsync_s"
printf 'curl, sync, sha256sum:                %6.3f s\n' "$curlsum_s"
printf 'bench_fetch (written, synced):        %6.3f s  (%.2fx curl, %.2fx curl+sync)\n' "$fetch_s" \
    "$(echo "$fetch_s / $curl_s" | bc -l)" "$(echo "$fetch_s / $curlsync_s" | bc -l)"
printf 'bench_fetch with the SHA-256 test:    %6.3f s  (%.2fx curl+sync+sha256sum)\n' "$fetchsum_s" \
    "$(echo "$fetchsum_s / $curlsum_s" | bc -l)"
head -c $((5 * 1024 * 1024)) /dev/urandom >"$site/Soft/Pallora/small.exe"
printf 'peak memory of bench_fetch: %s KB for %d MB, %s KB for 5 MB\n' \
    "$(mem "$build/bench/maintenance/bench_fetch" --ca "$tls/ca.pem" "$url" "$work/fetch.exe")" "$megabytes" \
    "$(mem "$build/bench/maintenance/bench_fetch" --ca "$tls/ca.pem" "https://127.0.0.1:$port/Soft/Pallora/small.exe" \
        "$work/small.exe")"

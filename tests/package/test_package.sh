#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a temporary root and runs the
# command line from there; lintian and desktop-file-validate when installed.
#   test_package.sh BUILD_DIR
set -euo pipefail
build=$1
if ! command -v dpkg-shlibdeps >/dev/null; then
    echo "SKIP: dpkg-shlibdeps is missing (Debian package dpkg-dev)"
    exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/pallora_*_amd64.deb)
echo "built $(basename "$deb")"
[ "$(basename "$deb")" = "pallora_$(dpkg-deb -f "$deb" Version)_amd64.deb" ]

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libqt6core6 libqt6widgets6 libqt6sql6-sqlite fonts-farsiweb libquazip1-qt6; do
    case "$depends" in *"$needed"*) ;; *) echo "Depends lacks $needed"; exit 1 ;; esac
done

dpkg -x "$deb" "$work/root"
for f in usr/bin/pallora usr/bin/pallora-cli usr/bin/pallora-xls usr/share/applications/pallora.desktop \
         usr/share/icons/hicolor/scalable/apps/pallora.svg usr/share/icons/hicolor/48x48/apps/pallora.png \
         usr/share/doc/pallora/copyright; do
    [ -e "$work/root/$f" ] || { echo "missing $f"; exit 1; }
done
grep -q '^Name\[fa\]=' "$work/root/usr/share/applications/pallora.desktop"

cli=$work/root/usr/bin/pallora-cli
"$cli" init --data-dir "$work/data" >/dev/null
[ -f "$work/data/DBpalor.mdb" ]
"$cli" scores --data-dir "$work/data" >"$work/scores.csv"
head -c 60 "$work/scores.csv" | grep -q 'Code,FName,LName'
"$cli" check --data-dir "$work/data" >/dev/null

# An .xls workbook is read by the reader installed beside the command line.
if command -v python3 >/dev/null; then
    python3 - "$work/data/DBpalor.mdb" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("INSERT INTO IDE (Code, FName) VALUES ('12', 'x')")
db.execute("INSERT INTO Answer (Code) VALUES ('12')")
db.execute("INSERT INTO Answer2 (Code) VALUES ('12')")
db.commit()
PY
    src=$(cd "$(dirname "$0")/../.." && pwd)
    "$cli" import-xlsx --data-dir "$work/data" --code 12 --odd-as-empty "$src/tests/capture/workbooks/libreoffice.xls" \
        2>"$work/import.txt" || { cat "$work/import.txt"; exit 1; }
    stored=$(python3 -c 'import sqlite3, sys; print(sqlite3.connect(sys.argv[1]).execute(
        "SELECT \"1\" || \"2\" || \"187\" FROM Answer JOIN Answer2 USING (Code) WHERE Code = 12").fetchone()[0])' \
        "$work/data/DBpalor.mdb")
    [ "$stored" = "121" ] || { echo "the .xls import stored \"$stored\""; exit 1; }
fi

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$work/root/usr/share/applications/pallora.desktop"
fi
if command -v lintian >/dev/null; then
    # Errors fail the test; warnings are printed.
    lintian --tag-display-limit 0 "$deb" 2>/dev/null | tee "$work/lintian.txt" || true
    if grep -q '^E:' "$work/lintian.txt"; then
        echo "lintian found errors"
        exit 1
    fi
else
    echo "lintian is not installed: not run"
fi
echo "package ok"

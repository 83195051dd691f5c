#!/usr/bin/env bash
# Retakes the pictures in docs/screenshots, offscreen, from a built test tree
# (scripts/test.sh builds one in build-test).
#   scripts/screenshots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
out=$PWD/docs/screenshots
export PALLORA_SCREENSHOT_DIR=$out
export QT_QPA_PLATFORM="offscreen:configfile=$PWD/tests/support/screens/desktop-1920x1080.json"
export LC_ALL=C.UTF-8 LANG=C.UTF-8 TZ=Asia/Tehran QT_LOGGING_RULES='qt.qpa.*=false'
for t in app/tst_mainwindow app/tst_applywindowskin app/tst_settings app/tst_about capture/tst_frmfile \
         registry/tst_frmcode scoring/tst_frmklid profile/tst_chartwindows output/tst_outputwindows \
         maintenance/tst_exitpro maintenance/tst_frmbackup maintenance/tst_updatewindows; do
    "$build/tests/$t" >/dev/null
done
"$build/tests/capture/capture_screenshots" "$out"
echo "pictures written to $out"

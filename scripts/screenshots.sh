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

# A page of each report's PDF (poppler-utils) and the four sample themes in
# one picture (ImageMagick), where those tools are installed.
cd "$out"
if command -v pdftoppm >/dev/null; then
    for k in Frm2 frm3 Frm4 sheet; do
        page=report-$k-page
        [ "$k" = sheet ] && page=sheet-report-page
        pdftoppm -r 80 -png -singlefile "preview-$k.pdf" "$page"
    done
fi
rm -f preview-*.pdf
if command -v montage >/dev/null; then
    montage skin-1.png skin-12.png skin-27.png skin-44.png -tile 2x2 -geometry +0+0 skins.png
fi
rm -f skin-*.png
echo "pictures written to $out"

#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, when missing.
set -euo pipefail

packages=(cmake g++ make pkg-config qt6-base-dev libqt6sql6-sqlite qt6-tools-dev qt6-tools-dev-tools
          qt6-l10n-tools qt6-translations-l10n libquazip1-qt6-dev libfreexl-dev fonts-farsiweb
          xvfb xauth sqlite3 libsqlite3-dev libqt6svg6)
# The tests check reports, documents and workbooks with real office tools.
[ "${1:-}" = --tests ] && packages+=(poppler-utils libreoffice-writer-nogui libreoffice-calc-nogui python3-openpyxl
                                     dpkg-dev)
# Optional: benchmarks.
[ "${PALLORA_WITH_TOOLS:-0}" = 1 ] && packages+=(poppler-utils libbenchmark-dev curl bc)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

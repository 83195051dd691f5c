#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on a ready data
# folder (./data, provisioned on first start).  Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPALLORA_BUILD_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target pallora pallora-cli
build/src/pallora-cli init --data-dir "${PALLORA_DATA:-$PWD/data}" >/dev/null
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a build/src/pallora --data-dir "${PALLORA_DATA:-$PWD/data}" "$@"
fi
exec build/src/pallora --data-dir "${PALLORA_DATA:-$PWD/data}" "$@"

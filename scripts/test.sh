#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; then
# builds the tests again with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs them once more (PALLORA_SANITIZERS=0 skips that second pass).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --tests
jobs=$(nproc)

# Optimised as released, without debug information (it would double the
# build time of a CI run).
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  -DPALLORA_BUILD_TESTS=ON >/dev/null
cmake --build build-test -j"$jobs"
(cd build-test && ctest --output-on-failure -j"$jobs" --timeout 300)

[ "${PALLORA_SANITIZERS:-1}" = 0 ] && exit 0
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPALLORA_BUILD_TESTS=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0" -DCMAKE_CXX_FLAGS="$sanitize" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-asan -j"$jobs"
cd build-asan
# The package test builds a package from this tree, which says nothing more
# under the sanitizers; the workbook fuzz test and the crash campaign run
# shorter here.
ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1 \
LSAN_OPTIONS=suppressions=$PWD/../tests/support/lsan.supp \
UBSAN_OPTIONS=print_stacktrace=1 PALLORA_FUZZ_COUNT=300 PALLORA_CRASH_TRIALS=4 \
  ctest --output-on-failure -j"$jobs" --timeout 600 -E '^tst_package$'

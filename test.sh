#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with CTest.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
talmora_install_deps
jobs=$(nproc 2>/dev/null || echo 4)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
cd build
ctest --output-on-failure -j "$jobs" "$@"
# The fuzz targets over their seeds and for a few seconds each (clang build in build-fuzz/).
cd ..
tools/fuzz.sh --smoke -j "$jobs"
# Every test again under the address and undefined-behaviour sanitizers
# (clang build in build-san/); any report from any program fails the run.
tools/sanitize.sh -j "$jobs" "$@"

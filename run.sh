#!/usr/bin/env bash
# Installs what is missing, builds, lays out the demo drive and starts the system on it.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
talmora_install_deps
jobs=$(nproc 2>/dev/null || echo 4)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
exec demo/start.sh "$PWD/build" "$PWD/demo-run" "$@"

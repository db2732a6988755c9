#!/usr/bin/env bash
# Builds everything with the address and undefined-behaviour sanitizers
# (clang, Debug, no benchmarks) in build-san/ and runs every test there.
# Every program, also those the end-to-end tests start under a bare
# environment, writes its reports to build-san/sanitizer-logs/; the run fails
# when a test fails or when any report was written.
#   tools/sanitize.sh [-j JOBS] [CTEST ARGUMENTS...]
# SAN_BUILD names another build directory.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$PWD/${SAN_BUILD:-build-san}
jobs=8
if [ "${1:-}" = -j ]; then jobs=$2; shift 2; fi
logs=$build/sanitizer-logs

# Clang, because its runtimes share one log path: GCC's undefined-behaviour
# reports would stay on the standard error the tests capture.
cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DTALMORA_SANITIZE=ON -DTALMORA_BENCH=OFF \
  -DTALMORA_SANITIZE_LOG="$logs" >/dev/null
# Build-time tools run sanitized as well.
rm -rf "$logs"
mkdir -p "$logs"
cmake --build "$build" -j "$jobs"

rc=0
(cd "$build" && ctest --output-on-failure -j "$jobs" "$@") || rc=$?
reports=("$logs"/*)
if [ -e "${reports[0]}" ]; then
  for f in "${reports[@]}"; do
    echo "=== sanitizer report ${f#"$build"/}"
    cat "$f"
  done
  echo "sanitize.sh: ${#reports[@]} sanitizer report(s)" >&2
  rc=1
fi
exit $rc

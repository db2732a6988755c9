#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/, clang with libFuzzer and sanitizers) in
# build-fuzz/ and runs them.
#   tools/fuzz.sh --smoke            each target over its seeds and for a few seconds (test.sh)
#   tools/fuzz.sh [-t SECONDS] [-j JOBS] [TARGET...]
#                                    longer runs (default 600 s each, 4 at a time)
# Long runs keep their growing corpus in build-fuzz/corpus/TARGET, logs in
# build-fuzz/logs/TARGET.log, crashes in build-fuzz/artifacts/TARGET/, and
# append "TARGET user+sys seconds exit" lines to build-fuzz/logs/cpu.txt.
# FUZZ_BUILD names another build directory (a long run keeps its binaries
# apart from the ones being rebuilt).
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
build=$top/${FUZZ_BUILD:-build-fuzz}
seconds=600
jobs=4
smoke=0
while [ $# -gt 0 ]; do
  case $1 in
    --smoke) smoke=1; seconds=${FUZZ_SMOKE_SECONDS:-4}; shift ;;
    -t) seconds=$2; shift 2 ;;
    -j) jobs=$2; shift 2 ;;
    -h|--help) sed -n 2,10p "$0"; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for d in fuzz/targets/*.cpp; do t=${d##*/}; targets+=("${t%.cpp}"); done
fi

cmake -S . -B "$build" -DTALMORA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "${FUZZ_BUILD_JOBS:-8}" --target fuzz_targets >/dev/null

mkdir -p "$build/logs"
# The targets' scratch drives live in memory when the host has /dev/shm: the
# runs are then bound by the CPU, not by the disk.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
run_one() {   # target
  local t=$1 work art
  art=$build/artifacts/$t/
  mkdir -p "$art"
  if [ "$smoke" = 1 ]; then
    work=$(mktemp -d)
  else
    work=$build/corpus/$t
    mkdir -p "$work"
  fi
  local rc=0 extra=()
  # A zip member may declare up to 4 GiB and a window of that size: the
  # decoder's allocation is then allowed, the memory limit still holds.
  case $t in zip|install) extra=(-malloc_limit_mb=4400) ;; esac
  # New inputs go to the first directory; the committed seeds stay as they are.
  local TIMEFORMAT='%U %S'
  { time "$build/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
      -print_final_stats=1 "${extra[@]}" -artifact_prefix="$art" "$work" "$top/fuzz/corpus/$t" \
      >"$build/logs/$t.log" 2>&1 || rc=$?; } 2>"$build/logs/$t.time"
  [ "$smoke" = 1 ] && rm -rf "$work"
  local cpu
  cpu=$(tail -n 1 "$build/logs/$t.time" 2>/dev/null | awk '{ printf "%.0f", $1 + $2 }')
  echo "$t $cpu $rc" >>"$build/logs/cpu.txt"
  if [ "$rc" != 0 ]; then
    echo "fuzz_$t FAILED (exit $rc); see $build/logs/$t.log" >&2
    grep -E 'ERROR|check failed|SUMMARY|Test unit written' "$build/logs/$t.log" >&2 || true
    return 1
  fi
  echo "fuzz_$t: ${cpu}s CPU, $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$t.log" | grep -o '[0-9]*$') runs"
}
export -f run_one
export build top seconds smoke
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {}

#!/usr/bin/env bash
# Lays out the demo drive in a scratch folder, then types a user's first steps
# into the shell: search the demo repository, install a package, run it, list it.
# The drive's AUTOEXEC.BAT gives the shell its PATH, DOSDIR, TEMP and PROMPT.
set -euo pipefail
src=$1 build=$2
run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
out=$(printf 'SET\r\nTARVEN LISTLOCAL\r\nTARVEN SEARCH\r\nTARVEN INSTALL HELLO\r\nHELLO\r\nTARVEN LISTLOCAL\r\nEXIT\r\nECHO not reached\r\n' |
      timeout 60 "$src/demo/start.sh" "$build" "$run" 2>&1 || true)
fail=0
expect() {
  if ! grep -qF -- "$1" <<<"$out"; then
    echo "missing: $1"
    fail=1
  fi
}
expect "Welcome to Talmora."
expect "PATH=C:\\TALM\\BIN"
expect "DOSDIR=C:\\TALM"
expect "TEMP=C:\\TEMP"
expect "PROMPT=\$P\$G"
expect "hello - Greets the user of the demo drive"
expect "readme - A short guide to the demo drive"
expect "Package hello installed: 3 files extracted, 0 errors."
expect "Hello from a Talmora package."
expect "hello 1.0"
if grep -qF "Could not access" <<<"$out"; then echo "the package list directory is missing"; fail=1; fi
if grep -qF "not reached" <<<"$out"; then echo "EXIT did not end the shell"; fail=1; fi
[ -f "$run/c/TALM/PACKAGES/hello.lst" ] || { echo "no hello.lst"; fail=1; }
if [ $fail -ne 0 ]; then
  printf '%s\n' "---- shell output ----" "$out"
  exit 1
fi

#!/usr/bin/env bash
# Lays out the demo drive C: in a writable folder and starts the system on it.
# usage: demo/start.sh BUILD_DIR RUN_DIR
set -euo pipefail
build=$1 run=$2
here=$(cd "$(dirname "$0")" && pwd)
c="$run/c"
mkdir -p "$c"
# The drive's files are copied once; the links into the build are renewed each start.
[ -e "$c/AUTOEXEC.BAT" ] || cp -R "$here/drive/." "$c/"
mkdir -p "$c/TALM/BIN" "$c/TEMP"
[ -e "$c/PKGS/index.gz" ] || "$here/make_repo.sh" "$here/packages" "$c/PKGS"
[ -x "$build/bin/command" ] && ln -sfn "$build/bin/command" "$c/COMMAND.COM"
[ -x "$build/bin/tarven" ] && ln -sfn "$build/bin/tarven" "$c/TALM/BIN/TARVEN.EXE"
[ -x "$build/bin/krload" ] && ln -sfn "$build/bin/krload" "$c/TALM/BIN/KR.EXE"
export TALMORA_DRIVES="C=$c"
cd "$c"
if [ -x "$build/bin/command" ]; then
  # An ordinary shell, not a permanent one, so that EXIT leads back to Linux;
  # /K runs the drive's AUTOEXEC.BAT (PATH, DOSDIR, TEMP, PROMPT) before the prompt.
  echo "Drive C: is $c. Type EXIT to leave."
  exec env -i TERM="${TERM:-xterm}" TALMORA_DRIVES="$TALMORA_DRIVES" \
    "$c/COMMAND.COM" 'C:\' /K 'C:\AUTOEXEC.BAT'
fi
echo "The shell is not built yet; showing the machine instead."
exec env -i TERM="${TERM:-xterm}" TALMORA_DRIVES="$TALMORA_DRIVES" \
  DOSDIR='C:\TALM' TEMP='C:\TEMP' TALMORA_PATH='C:\TALM\BIN' COMSPEC='C:\COMMAND.COM' \
  "$build/test-bin/probe_mem"

#!/usr/bin/env bash
# Builds the demo drive's local package repository: one zip per package in
# demo/packages and the index.gz that lists them with their CRC-32.
# usage: demo/make_repo.sh PACKAGES_DIR REPO_DIR
set -euo pipefail
src=$1 repo=$2
mkdir -p "$repo"
index="$repo/index"
printf 'QZ-REPOv1\n' > "$index"
for dir in "$src"/*/; do
  name=$(basename "$dir")
  lsm="$dir/appinfo/$name.lsm"
  version=$(sed -n 's/^Version:[[:space:]]*\([^[:space:]]*\).*/\1/p' "$lsm" | tr -d '\r')
  desc=$(sed -n 's/^Description:[[:space:]]*//p' "$lsm" | tr -d '\r')
  rm -f "$repo/$name.zip"
  (cd "$dir" && zip -q -r -X "$repo/$name.zip" .)
  crc=$(python3 -c 'import sys, zlib; print("%08X" % zlib.crc32(open(sys.argv[1], "rb").read()))' "$repo/$name.zip")
  printf '%s\t%s\t%s\t%s\n' "$name" "$version" "$desc" "$crc" >> "$index"
done
gzip -n -f "$index"

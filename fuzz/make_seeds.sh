#!/usr/bin/env bash
# Remakes the seed corpora in fuzz/corpus/ with the real tools (gzip, zip,
# 7z, python's zipfile and gzip, a python HTTP server). The committed seeds
# came from this script; run it only to refresh them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$here/corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$out"
mkdir -p "$out"/{config,catalogue,index,cache,gunzip,zip,install,http,url,version}

# ---- configuration files ----
printf 'REPO C:\\PKGS\nREPO http://127.0.0.1:8000/repo\n' >"$out/config/two_repos"
printf '# tarven.cfg\r\nMAXCACHETIME 3600\r\nINSTALLSOURCES 0\r\nSKIPLINKS 1\r\nHTTP_PROXY proxy.local\r\nHTTP_PROXYPORT 3128\r\n' >"$out/config/settings"
printf 'DIR games C:\\GAMES\nDIR progs %%DOSDIR%%\\PROGS\nREPO C:\\PKGS\\\nREPO gopher://127.0.0.1/1/repo/\n' >"$out/config/dirs"
printf 'MAXCACHETIME 99999999999999999999\nHTTP_PROXYPORT 70000\nBOGUS 1\nDIR onlyone\n' >"$out/config/bad_values"

# ---- message catalogues ----
printf '# translation\n1.0:Aide de %%s\n1.1:ligne #%%d\n11.0:%%s %%ld octets\n3.18:Le paquet %%s est d\\xe9j\\340 install\\351!\n' >"$out/catalogue/french"
printf '1.2:%%s: %%ld\\n\\tbytes\n1.3:%%s %%s %%d %%s\n1.4:%%n\n11.0:%%d %%s\n2.10:\\\n' >"$out/catalogue/mismatched"

# ---- repository indexes ----
printf 'QZ-REPOv1\nfoo\t1.0\tFoo tool\t89ABCDEF\nbar\t2.1\tBar utility\t01234567\nfoo\t1.1\tFoo tool\t0000000A\n' >"$work/index"
cp "$work/index" "$out/index/plain"
printf 'QZ-REPOv1\r\nlongpackagename\t1.2.3.4.5.6.7a\tA description that is well over seventy-eight characters long, so it gets cut down\tDEADBEEF\r\n\r\nzz\t0.1\t\tFFFFFFFF\r\n' >"$out/index/crlf_long"
printf 'QZ-REPOv1\nfoo\t1.0\n' >"$out/index/short_line"

# ---- cache files, written by tarven itself from a local repository ----
bin=${TARVEN_BIN:-$here/../build/bin/tarven}
if [ -x "$bin" ]; then
  mkdir -p "$work/c/TALM/BIN" "$work/c/TEMP" "$work/c/PKGS" "$work/c/MORE"
  gzip -c "$work/index" >"$work/c/PKGS/index.gz"
  printf 'QZ-REPOv1\nbaz\t3.0a\tBaz\t12345678\nfoo\t0.9\tFoo tool\t00000001\n' | gzip -c >"$work/c/MORE/index.gz"
  printf 'REPO C:\\PKGS\nREPO C:\\MORE\n' >"$work/c/TALM/BIN/tarven.cfg"
  env -i TALMORA_DRIVES="C=$work/c" DOSDIR='C:\TALM' TEMP='C:\TEMP' "$bin" search >/dev/null
  cp "$work/c/TEMP/tarven.db" "$out/cache/two_repos"
fi

# ---- gzip files ----
gzip -9 -n -c "$work/index" >"$out/gunzip/index_n.gz"
(cd "$work" && gzip -1 -N -c index >"$out/gunzip/index_named.gz")
: | gzip -c >"$out/gunzip/empty.gz"
python3 - "$out/gunzip" <<'PY'
import gzip, sys, os
d = sys.argv[1]
with gzip.GzipFile(filename=os.path.join(d, "stored_like.gz"), mode="wb", compresslevel=0, mtime=0) as f:
    f.write(b"QZ-REPOv1\nfoo\t1.0\tFoo\t89ABCDEF\n")
with open(os.path.join(d, "named.gz"), "wb") as raw, gzip.GzipFile(filename="index", mode="wb", fileobj=raw, mtime=1) as f:
    f.write(b"QZ-REPOv1\n" * 50)
PY

# ---- zip files and packages ----
mk_package() {   # dir name
  local d=$1
  mkdir -p "$d/appinfo" "$d/bin" "$d/links" "$d/doc/fuzzpkg" "$d/games/fuzz" "$d/source/fuzzpkg"
  printf 'Begin3\r\nTitle: fuzzpkg\r\nVersion: 1.2\r\nEnd\r\n' >"$d/appinfo/fuzzpkg.lsm"
  head -c 3000 /dev/urandom >"$d/bin/fuzz.exe"
  printf 'bin\\fuzz.exe\r\n' >"$d/links/fuzz.bat"
  for i in 1 2 3 4 5 6 7 8; do echo "line $i of the manual, repeated text repeated text"; done >"$d/doc/fuzzpkg/readme.txt"
  printf 'level 1\n' >"$d/games/fuzz/level1.dat"
  printf 'int main(void) { return 0; }\n' >"$d/source/fuzzpkg/main.c"
}
mk_package "$work/pkg"
(cd "$work/pkg" && zip -q -X -r -9 "$out/install/deflate.zip" . && zip -q -X -r -0 "$out/install/stored.zip" . \
  && 7zz a -bd -tzip -mm=LZMA "$out/install/lzma.zip" . >/dev/null)
(cd "$work/pkg" && zip -q -X -r -9 "$out/zip/deflate.zip" doc bin && zip -q -X -r -0 "$out/zip/stored.zip" doc appinfo \
  && 7zz a -bd -tzip -mm=LZMA "$out/zip/lzma.zip" doc >/dev/null && 7zz a -bd -tzip -mm=Deflate64 "$out/zip/deflate64.zip" doc >/dev/null)
python3 - "$out/zip" "$out/install" <<'PY'
import sys, zipfile, os
zd, idir = sys.argv[1], sys.argv[2]
text = b"line of a member, repeated\r\n" * 40
for method, name in [(zipfile.ZIP_STORED, "py_stored.zip"), (zipfile.ZIP_DEFLATED, "py_deflate.zip"), (zipfile.ZIP_LZMA, "py_lzma.zip")]:
    with zipfile.ZipFile(os.path.join(zd, name), "w", method) as z:
        z.writestr("doc/a.txt", text)
        z.writestr("doc/", b"")
        z.writestr("empty.txt", b"")
with zipfile.ZipFile(os.path.join(idir, "py_mixed.zip"), "w") as z:
    z.writestr("APPINFO/FUZZPKG.LSM", b"Begin3\r\nVersion: 2\r\nEnd\r\n", zipfile.ZIP_STORED)
    z.writestr("BIN/TOOL.COM", b"\xcd\x20" * 100, zipfile.ZIP_DEFLATED)
    z.writestr("links/tool.bat", b"bin\\tool.com\r\n", zipfile.ZIP_LZMA)
    z.writestr("packages/fuzzpkg.lst", b"bin\\tool.com\r\n", zipfile.ZIP_STORED)
PY

# ---- HTTP replies, recorded from a python HTTP server ----
mkdir -p "$work/www/repo"
cp "$out/gunzip/index_n.gz" "$work/www/repo/index.gz"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
(cd "$work/www" && exec python3 -m http.server --bind 127.0.0.1 "$port" >/dev/null 2>&1) &
server=$!
python3 - "$port" "$out/http" <<'PY'
import socket, sys, time, os
port, d = int(sys.argv[1]), sys.argv[2]
def record(path, name, road):
    for _ in range(50):
        try:
            s = socket.create_connection(("127.0.0.1", port)); break
        except OSError:
            time.sleep(0.1)
    s.sendall(("GET %s HTTP/1.1\r\nHOST: 127.0.0.1\r\nCONNECTION: close\r\nUSER-AGENT: TARVEN\r\n\r\n" % path).encode())
    data = b""
    while True:
        b = s.recv(65536)
        if not b: break
        data += b
    s.close()
    for r in road:
        with open(os.path.join(d, "%s_%d" % (name, r)), "wb") as f:
            f.write(bytes([r]) + data)
record("/repo/index.gz", "ok", [0x00, 0x01, 0x80])
record("/repo/missing.gz", "not_found", [0x00])
PY
kill "$server" 2>/dev/null || true
printf '\x00HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nab' >"$out/http/early_close"
printf '\x02gopher body\r\n.\r\n' >"$out/http/gopher"

# ---- URLs and versions ----
printf 'http://127.0.0.1:8000/repo/index.gz' >"$out/url/http"
printf 'gopher://example.org:70/9/pub/index.gz' >"$out/url/gopher"
printf 'ftp://host/x' >"$out/url/other"
printf 'host:99999/x' >"$out/url/bad_port"
printf '1.0\0001.1' >"$out/version/simple"
printf '1.05a\0001.0.5b' >"$out/version/leading_zero"
printf '2.3.4.5.6.7.8\00032000.1-2' >"$out/version/long"
# ---- the commander's codecs: raw deflate streams, imploded members, inputs to deflate ----
mkdir -p "$out"/{codec_inflate,codec_explode,codec_deflate}
python3 - "$out" <<'PY'
import os, sys, zlib
out = sys.argv[1]
text = b"".join(b"member %d of the panel, copied to the archive window\r\n" % i for i in range(400))
def raw(data, level, strategy=zlib.Z_DEFAULT_STRATEGY):
    c = zlib.compressobj(level, zlib.DEFLATED, -15, 8, strategy)
    return c.compress(data) + c.flush()
for name, data in [("stored", raw(text, 0)), ("fixed", raw(text, 6, zlib.Z_FIXED)), ("dynamic", raw(text, 9)),
                   ("rle", raw(bytes(5000) + text, 6, zlib.Z_RLE)), ("empty", raw(b"", 6))]:
    open(os.path.join(out, "codec_inflate", name), "wb").write(data)
for level, name in [(0, "fast"), (5, "default"), (8, "best")]:
    open(os.path.join(out, "codec_deflate", name), "wb").write(bytes([level]) + text + bytes(300))
PY
# Imploded members from the test imploder, behind their flags byte and 16-bit size.
cat >"$work/seeds.cpp" <<'CPP'
#include <fstream>
#include "imploder.h"
int main(int, char **argv)
{
    std::string text;
    for (int i = 0; i < 300; i++) text += "line " + std::to_string(i) + " of the imploded member\r\n";
    for (int kind = 0; kind < 4; kind++) {
        implode_options o;
        o.window_8k = kind & 1;
        o.literal_tree = kind & 2;
        const uint16_t f = implode_flags(o);
        std::ofstream(std::string(argv[1]) + "/kind" + std::to_string(kind), std::ios::binary)
            << char(f) << char(text.size()) << char(text.size() >> 8) << implode(text, o);
    }
}
CPP
g++ -std=c++20 -O1 -I"$here/../tests/support" "$work/seeds.cpp" "$here/../tests/support/imploder.cpp" -lz -o "$work/seeds"
"$work/seeds" "$out/codec_explode"
echo "seeds in $out"

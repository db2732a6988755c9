#!/usr/bin/env python3
# Judges an archive this program wrote or rewrote: python's testzip finds
# nothing, the members named NAME=FILE hold the bytes of FILE, and each of
# them is written as this program writes: made by MS-DOS 2.0, version 2.0
# needed, no flags (no descriptor, no encryption), stored or deflated, the
# DOS attributes of its source in the external attributes, and 0- and
# 1-byte members stored. Prints "OK" or the differences.
#   judge_written.py ARCHIVE NAME=FILE...
import subprocess
import sys
import zipfile

archive = sys.argv[1]
faults = []
with zipfile.ZipFile(archive) as z:
    bad = z.testzip()
    if bad is not None:
        faults.append('testzip: ' + bad)
    for pair in sys.argv[2:]:
        name, path = pair.split('=', 1)
        try:
            info = z.getinfo(name)
        except KeyError:
            faults.append('missing ' + name)
            continue
        if name.endswith('/'):
            want = b''
        else:
            want = open(path, 'rb').read()
            if z.read(name) != want:
                faults.append('bytes of ' + name)
        if (info.create_system, info.create_version, info.extract_version) != (0, 20, 20):
            faults.append('versions of %s: %s' % (name, (info.create_system, info.create_version, info.extract_version)))
        if info.flag_bits != 0:
            faults.append('flags of %s: %x' % (name, info.flag_bits))
        if info.compress_type not in (0, 8) or (len(want) < 2 and info.compress_type != 0):
            faults.append('method of %s: %d' % (name, info.compress_type))
        if info.extra or info.comment:
            faults.append('extra or comment in ' + name)
        want_attr = 0x10 if name.endswith('/') else 0x20
        if info.external_attr & 0x3F != want_attr:
            faults.append('attributes of %s: %02X' % (name, info.external_attr))
        # As the peer's own listing shows it.
        verbose = subprocess.run(['unzip', '-Z', '-v', archive, name], capture_output=True, text=True).stdout
        for line in ('file system or operating system of origin:      MS-DOS, OS/2 or NT FAT',
                     'minimum software version required to extract:   2.0',
                     'extended local header:                          no',
                     'MS-DOS file attributes (%02X hex):' % want_attr):
            if line not in verbose:
                faults.append('unzip -Z -v of %s lacks "%s"' % (name, line))
print('\n'.join(faults) if faults else 'OK')

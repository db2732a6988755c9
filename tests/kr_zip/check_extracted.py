#!/usr/bin/env python3
# Judges an extraction: every file member of ARCHIVE must be in OUTDIR with
# the bytes `unzip -p` gives, the member's DOS date and time (the drive's
# clock is UTC) and, for a member made on DOS, its attributes.
#   check_extracted.py ARCHIVE OUTDIR [PASSWORD]   prints "OK" or the differences
import calendar
import os
import subprocess
import sys
import zipfile

archive, out = sys.argv[1], sys.argv[2]
password = sys.argv[3] if len(sys.argv) > 3 else None
faults = []
with zipfile.ZipFile(archive) as z:
    for info in z.infolist():
        path = os.path.join(out, info.filename)
        if info.is_dir():
            if not os.path.isdir(path):
                faults.append('no directory ' + info.filename)
            continue
        command = ['unzip', '-p'] + (['-P', password] if password else []) + [archive, info.filename]
        want = subprocess.run(command, capture_output=True).stdout
        try:
            got = open(path, 'rb').read()
        except OSError:
            faults.append('missing ' + info.filename)
            continue
        if got != want:
            faults.append('bytes of %s: %d against %d' % (info.filename, len(got), len(want)))
        stamp = calendar.timegm(info.date_time + (0, 0, -1))
        if abs(os.stat(path).st_mtime - stamp) > 1:
            faults.append('date of %s: %s against %s' % (info.filename, os.stat(path).st_mtime, stamp))
        if info.create_system == 0:
            want_bits = info.external_attr & 0x07 | 0x20  # members are always listed with the archive bit
            bits = 0 if os.stat(path).st_mode & 0o200 else 1
            try:
                bits |= os.getxattr(path, 'user.talmora.attr')[0] & 0x26
            except OSError:
                pass
            if bits != want_bits:
                faults.append('attributes of %s: %02X against %02X' % (info.filename, bits, want_bits))
print('\n'.join(faults) if faults else 'OK')

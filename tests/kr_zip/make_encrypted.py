#!/usr/bin/env python3
# Test-only writer of a traditionally encrypted zip whose members have no
# data descriptor, so that their check byte is the high byte of the CRC-32
# (the peers here always write descriptors and check the time).
#   make_encrypted.py ARCHIVE PASSWORD NAME=FILE [--deflate] ...
import struct
import sys
import zlib

TABLE = []
for n in range(256):
    c = n
    for _ in range(8):
        c = (c >> 1) ^ 0xEDB88320 if c & 1 else c >> 1
    TABLE.append(c)


def crc_byte(crc, b):
    return TABLE[(crc ^ b) & 0xFF] ^ (crc >> 8)


class Keys:
    def __init__(self, password):
        self.k = [0x12345678, 0x23456789, 0x34567890]
        for b in password:
            self.update(b)

    def update(self, b):
        k0 = crc_byte(self.k[0], b)
        k1 = ((self.k[1] + (k0 & 0xFF)) * 134775813 + 1) & 0xFFFFFFFF
        k2 = crc_byte(self.k[2], k1 >> 24)
        self.k = [k0, k1, k2]

    def stream(self):
        t = (self.k[2] | 2) & 0xFFFF
        return ((t * (t ^ 1)) >> 8) & 0xFF

    def encrypt(self, data):
        out = bytearray()
        for b in data:
            out.append(b ^ self.stream())
            self.update(b)
        return bytes(out)


def main():
    archive, password = sys.argv[1], sys.argv[2].encode()
    deflate = '--deflate' in sys.argv
    members = [a for a in sys.argv[3:] if not a.startswith('--')]
    body, central = bytearray(), bytearray()
    time, date = 0x6000, 0x5A21
    for i, m in enumerate(members):
        name, path = m.split('=', 1)
        data = open(path, 'rb').read()
        crc = zlib.crc32(data)
        method = 0
        packed = data
        if deflate:
            c = zlib.compressobj(6, zlib.DEFLATED, -15)
            packed = c.compress(data) + c.flush()
            method = 8
        keys = Keys(password)
        header = bytes((i * 37 + j) & 0xFF for j in range(11)) + bytes([crc >> 24])
        payload = keys.encrypt(header + packed)
        offset = len(body)
        nm = name.encode()
        body += struct.pack('<IHHHHHIIIHH', 0x04034B50, 20, 1, method, time, date, crc, len(payload), len(data),
                            len(nm), 0) + nm + payload
        central += struct.pack('<IHHHHHHIIIHHHHHII', 0x02014B50, 20, 20, 1, method, time, date, crc, len(payload),
                               len(data), len(nm), 0, 0, 0, 0, 0x20, offset) + nm
    end = struct.pack('<IHHHHIIH', 0x06054B50, 0, 0, len(members), len(members), len(central), len(body), 0)
    open(archive, 'wb').write(bytes(body + central + end))


main()

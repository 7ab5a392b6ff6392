#!/usr/bin/env python3
"""Prints a stored zip archive's bytes with every entry's date and time set to zero, so that two
archives made at different moments compare equal when all else is the same. Fails on anything
but the plain archives cubrik-cli writes.

    zip-undated.py IN.zip > OUT
"""
import struct
import sys


def undated(data):
    out = bytearray(data)
    at = 0
    while data[at:at + 4] == b"PK\x03\x04":
        (size,) = struct.unpack_from("<I", data, at + 18)
        name, extra = struct.unpack_from("<HH", data, at + 26)
        out[at + 10:at + 14] = bytes(4)
        at += 30 + name + extra + size
    while data[at:at + 4] == b"PK\x01\x02":
        name, extra, comment = struct.unpack_from("<HHH", data, at + 28)
        out[at + 12:at + 16] = bytes(4)
        at += 46 + name + extra + comment
    if data[at:at + 4] != b"PK\x05\x06":
        sys.exit(f"not a plain zip archive: unexpected bytes at {at}")
    return bytes(out)


if __name__ == "__main__":
    with open(sys.argv[1], "rb") as f:
        sys.stdout.buffer.write(undated(f.read()))

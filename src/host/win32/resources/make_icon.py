#!/usr/bin/env python3
"""Wraps a PNG of at most 256x256 pixels into a Windows icon file (one image, stored as PNG)."""
import struct
import sys


def main(src, dst):
    data = open(src, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{src}: not a PNG")
    width, height = struct.unpack(">II", data[16:24])
    if width > 256 or height > 256:
        sys.exit(f"{src}: {width}x{height} is larger than an icon entry allows")
    header = struct.pack("<HHH", 0, 1, 1)
    # 0 stands for 256 in the entry's one-byte sizes.
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), 6 + 16)
    with open(dst, "wb") as out:
        out.write(header + entry + data)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])

#!/usr/bin/env python3
"""An independent reader and writer of embedded-file packages, from the file layout alone.

  package_peer.py list PACKAGE              prints offset, sizes, path and name of each member
  package_peer.py extract PACKAGE FOLDER    writes every member into FOLDER under its name
  package_peer.py write PACKAGE [--append] PATH...   packs the files (after PACKAGE's content
                                            with --append), each path stored as given
"""
import os
import struct
import sys
import zlib

MARKER = b"!ORVANE_EMBEDDED_FILE!"
VERSION = b"1.10"


def read_directory(data):
    if data[-22:] != MARKER or data[-26:-22] != VERSION:
        raise ValueError("not a package")
    count = struct.unpack("<I", data[-30:-26])[0]
    pos = len(data) - 30
    entries = []
    for _ in range(count):
        q = struct.unpack("<I", data[pos - 4:pos])[0]
        name = data[pos - 4 - q:pos - 4]
        pos -= 4 + q
        p = struct.unpack("<I", data[pos - 4:pos])[0]
        path = data[pos - 4 - p:pos - 4]
        pos -= 4 + p
        offset, original, compressed = struct.unpack("<III", data[pos - 12:pos])
        pos -= 12
        entries.append((offset, original, compressed, path, name))
    entries.reverse()
    return entries


def main():
    mode = sys.argv[1]
    if mode in ("list", "extract"):
        data = open(sys.argv[2], "rb").read()
        for offset, original, compressed, path, name in read_directory(data):
            body = zlib.decompress(data[offset:offset + compressed])
            assert len(body) == original
            if mode == "list":
                print(offset, original, compressed, path.hex(), name.hex())
            else:
                with open(os.path.join(sys.argv[3], name.decode("cp949")), "wb") as f:
                    f.write(body)
    elif mode == "write":
        package = sys.argv[2]
        args = sys.argv[3:]
        append = args and args[0] == "--append"
        if append:
            args = args[1:]
        out = bytearray(open(package, "rb").read() if append else b"")
        directory = bytearray()
        for path in args:
            body = open(path, "rb").read()
            stream = zlib.compress(body, 6)
            stored = path.encode("cp949")
            name = stored.replace(b"\\", b"/").rsplit(b"/", 1)[-1]
            directory += struct.pack("<III", len(out), len(body), len(stream))
            directory += stored + struct.pack("<I", len(stored)) + name + struct.pack("<I", len(name))
            out += stream
        out += directory + struct.pack("<I", len(args)) + VERSION + MARKER
        open(package, "wb").write(out)


if __name__ == "__main__":
    main()

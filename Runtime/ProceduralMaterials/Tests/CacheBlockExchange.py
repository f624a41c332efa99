#!/usr/bin/env python3
"""Exchanges procedural output cache files with the engine through python3-lz4's block codec
(lz4.block, no stored size), with the file layout written from its description alone: a 20-byte
little-endian header (magic 0xF0000D01, width, height, kit pixel format, channel order, mip count,
a reserved 0, compressed size C, uncompressed size U), then one LZ4 block; the file is C + 20.

  CacheBlockExchange.py PROCEDURAL_MATERIALS_TESTS"""

import os
import struct
import subprocess
import sys
import tempfile

import lz4.block

MAGIC = 0xF0000D01
WIDTH, HEIGHT = 16, 8
# The full chain of 16 x 8 RGBA: 16x8, 8x4, 4x2, 2x1, 1x1.
CHAIN = (128 + 32 + 8 + 2 + 1) * 4
# The pattern the test program fills its first output with.
PIXELS = bytes((i * 13) & 0xFF for i in range(CHAIN))


def main():
    with tempfile.TemporaryDirectory(prefix="radir-substance-exchange-") as folder:
        block = lz4.block.compress(PIXELS, store_size=False)
        header = struct.pack("<IHHBBBBII", MAGIC, WIDTH, HEIGHT, 0, 0, 0, 0, len(block), len(PIXELS))
        with open(os.path.join(folder, "outside.cache"), "wb") as out:
            out.write(header + block)
        env = dict(os.environ, RADIR_SUBSTANCE_EXCHANGE=folder)
        run = subprocess.run([sys.argv[1], "--gtest_filter=SubstanceOutputCacheTest.BlocksExchangeWithAnotherCodec"],
                             env=env, capture_output=True, text=True)
        if run.returncode != 0 or "1 test" not in run.stdout or "SKIPPED" in run.stdout:
            print(run.stdout + run.stderr)
            print("the engine did not decode the outside block")
            return 1
        with open(os.path.join(folder, "engine.cache"), "rb") as engine:
            data = engine.read()
    magic, width, height, kit, order, mips, reserved, compressed, uncompressed = struct.unpack(
        "<IHHBBBBII", data[:20])
    checks = [
        (magic == MAGIC, "magic %#x" % magic),
        ((width, height, kit, mips, reserved) == (WIDTH, HEIGHT, 0, 0, 0), "header fields"),
        (len(data) == compressed + 20, "file size %d for C %d" % (len(data), compressed)),
        (uncompressed == CHAIN, "U %d, chain %d" % (uncompressed, CHAIN)),
        (lz4.block.decompress(data[20:], uncompressed_size=uncompressed) == PIXELS, "decoded pixels"),
    ]
    failed = [what for ok, what in checks if not ok]
    for what in failed:
        print("engine cache file: wrong " + what)
    print("%d passed, %d failed" % (len(checks) + 1 - len(failed), len(failed)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Writes one GI data file of each of the eight tags with struct, from the documented headers
(kit blocks: little-endian tag 0xAD105174 and version: iws 16, caw 11, rsc 36, rpc 29; "vis" a
byte count and the bytes; "ecm" int32 width, height and width x height 4-byte values; "pos" a
uint32 count and count 16-byte records) and the kit stand-in's layout behind the kit headers (a
16-byte id, the block's fixed fields, a section mask and one length-prefixed section per bit),
then has the engine's readers accept each file and refuse every truncation of it.

  GIBlockFiles.py GLOBAL_ILLUMINATION_TESTS      the check
  GIBlockFiles.py --corpus FOLDER                 fuzz seeds: the tag index byte, then the file"""

import os
import struct
import subprocess
import sys
import tempfile

TAG = 0xAD105174
GUID = struct.pack("<QQ", 0x1111, 0x2222)
SYSTEM = bytes([0x3F] + list(range(1, 16)))
PROBE_SET = bytes([0xA0] + list(range(1, 16)))


def sections(*lengths_by_bit):
    mask = 0
    body = b""
    for bit, length in lengths_by_bit:
        mask |= 1 << bit
        body += struct.pack("<I", length) + bytes([0x30 + bit]) * length
    return struct.pack("<I", mask) + body


def kit_block(version, fixed, tail):
    return struct.pack("<II", TAG, version) + GUID + fixed + tail


FILES = {
    "iws.neo": kit_block(16, struct.pack("<I", 2), struct.pack("<4f", 1, 2, 3, 0) * 2 + sections((0, 5), (3, 2))),
    "vis": struct.pack("<I", 6) + b"visvis",
    "caw": kit_block(11, struct.pack("<I", 3), struct.pack("<3I", 7, 8, 9)),
    "rsc.neo": kit_block(36, struct.pack("<II", 8, 6), sections((1, 4), (2, 9))),
    "rgb": struct.pack("<ii", 2, 2) + struct.pack("<4I", 0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004),
    "ecm": struct.pack("<ii", 2, 1) + struct.pack("<2I", 5, 6),
    "rpc.neo": kit_block(29, struct.pack("<I", 4), sections((0, 3))),
    "pos": struct.pack("<I", 2) + struct.pack("<4f", 1, 2, 3, 1) + struct.pack("<4f", 4, 5, 6, 1),
}
PROBE_SET_FILES = ("rpc.neo", "pos")
TAG_ORDER = ("iws.neo", "vis", "caw", "rsc.neo", "rgb", "ecm", "rpc.neo", "pos")


def write_base(folder):
    for extension, data in FILES.items():
        name = (PROBE_SET if extension in PROBE_SET_FILES else SYSTEM).hex()
        os.makedirs(os.path.join(folder, name[:2]), exist_ok=True)
        with open(os.path.join(folder, name[:2], name + "." + extension), "wb") as out:
            out.write(data)


def write_corpus(folder):
    os.makedirs(folder, exist_ok=True)
    for index, extension in enumerate(TAG_ORDER):
        with open(os.path.join(folder, extension.split(".")[0] + ".seed"), "wb") as out:
            out.write(bytes([index]) + FILES[extension])


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--corpus":
        write_corpus(sys.argv[2])
        return 0
    with tempfile.TemporaryDirectory(prefix="radir-gi-files-") as folder:
        write_base(folder)
        env = dict(os.environ, RADIR_GI_OUTSIDE_FILES=folder)
        run = subprocess.run([sys.argv[1], "--gtest_filter=GIOutsideBlockFiles.*"], env=env, capture_output=True, text=True)
        if run.returncode != 0 or "1 test" not in run.stdout or "SKIPPED" in run.stdout:
            print(run.stdout + run.stderr)
            print("the engine's readers did not accept the outside files, or accepted a truncation")
            return 1
    print("8 files accepted, every truncation refused")
    return 0


if __name__ == "__main__":
    sys.exit(main())

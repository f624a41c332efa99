#!/usr/bin/env python3
"""Checks the script records that native code copies byte for byte against ctypes structures
written from the records' tables: same size, and each field (in declaration order) at the same
offset. The managed layouts come from the script API's test program."""

import ctypes
import subprocess
import sys

i32, f32, u32, u8 = ctypes.c_int32, ctypes.c_float, ctypes.c_uint32, ctypes.c_uint8


class Vector3(ctypes.Structure):
    _fields_ = [("x", f32), ("y", f32), ("z", f32)]


class Color32(ctypes.Structure):
    _fields_ = [("r", u8), ("g", u8), ("b", u8), ("a", u8)]


class AnimatorStateInfo(ctypes.Structure):
    _fields_ = [("shortNameHash", i32), ("pathHash", i32), ("fullPathHash", i32), ("timing0", f32),
                ("timing1", f32), ("timing2", f32), ("timing3", f32), ("tagHash", i32), ("loop", i32)]


class AnimatorTransitionInfo(ctypes.Structure):
    _fields_ = [("fullPathHash", i32), ("userNameHash", i32), ("nameHash", i32), ("normalizedTime", f32),
                ("anyState", ctypes.c_bool), ("transitionFlags", i32)]


class AnimatorClipInfo(ctypes.Structure):
    _fields_ = [("clipInstanceID", i32), ("weight", f32)]


class Particle(ctypes.Structure):
    _fields_ = [("position", Vector3), ("motion", Vector3), ("further0", Vector3), ("further1", Vector3),
                ("axis", Vector3), ("rotation", Vector3), ("further2", Vector3), ("startSize", f32),
                ("startColor", Color32), ("value0", u32), ("value1", u32), ("startLifetime", f32),
                ("value2", u32), ("value3", u32)]


class EmitParams(ctypes.Structure):
    _fields_ = [("particle", Particle)] + [("flag%d" % byte, u8) for byte in range(112, 121)]


RECORDS = {"AnimatorStateInfo": AnimatorStateInfo, "AnimatorTransitionInfo": AnimatorTransitionInfo,
           "AnimatorClipInfo": AnimatorClipInfo, "Particle": Particle, "EmitParams": EmitParams}

EXPECTED_SIZES = {"AnimatorStateInfo": 36, "AnimatorTransitionInfo": 24, "AnimatorClipInfo": 8, "Particle": 112,
                  "EmitParams": 124}


def managed_layouts(program):
    output = subprocess.run([program, "--gtest_filter=RecordLayouts.*"], check=True, capture_output=True,
                            text=True).stdout
    layouts = {}
    for line in output.splitlines():
        parts = line.split()
        if len(parts) != 4 or parts[0] != "record-layout":
            continue
        record = layouts.setdefault(parts[1], {"size": None, "offsets": []})
        if parts[2] == "size":
            record["size"] = int(parts[3])
        else:
            record["offsets"].append((parts[2], int(parts[3])))
    return layouts


def main():
    layouts = managed_layouts(sys.argv[1])
    faults = []
    for name, structure in RECORDS.items():
        managed = layouts.get(name)
        if managed is None:
            faults.append("%s: no managed layout printed" % name)
            continue
        if ctypes.sizeof(structure) != EXPECTED_SIZES[name] or managed["size"] != EXPECTED_SIZES[name]:
            faults.append("%s: size %d (ctypes %d), expected %d" % (name, managed["size"], ctypes.sizeof(structure),
                                                                    EXPECTED_SIZES[name]))
        expected = [getattr(structure, field).offset for field, _ in structure._fields_]
        actual = [offset for _, offset in managed["offsets"]]
        if expected != actual:
            faults.append("%s: field offsets %s, ctypes %s" % (name, actual, expected))
    for fault in faults:
        print(fault)
    if not faults:
        print("record layouts match: %s" % ", ".join(RECORDS))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

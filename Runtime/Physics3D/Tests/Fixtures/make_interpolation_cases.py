#!/usr/bin/python3
"""Writes the rotations that interpolated and extrapolated bodies show, as scipy computes them: an
outside check of the manager's rotation steps. Interpolation is the spherical blend of the previous
and the current rotation at a factor; extrapolation puts the turn of the angular velocity over t
(a rotation vector) in front of the current rotation. Run from this folder:
  /usr/bin/python3 make_interpolation_cases.py > ../InterpolationCases.h"""
from scipy.spatial.transform import Rotation, Slerp

PAIRS = [
    ([20, -35, 10], [80, 10, -40], 0.5),
    ([0, 0, 0], [0, 170, 0], 0.25),
    ([-60, 15, 5], [30, -20, 90], 0.9),
    ([10, 20, 30], [10, 20, 30], 0.4),
]
TURNS = [
    ([0.0, 0.0, 1.0], 0.01, [0, 0, 0]),
    ([3.0, -2.0, 0.5], 0.015, [25, 40, -10]),
    ([0.0, 12.0, 0.0], 0.02, [-70, 5, 35]),
    ([1e-6, 0.0, 0.0], 0.01, [10, 0, 0]),
]


def quat(rotation):
    x, y, z, w = rotation.as_quat()
    return "{%.9ff, %.9ff, %.9ff, %.9ff}" % (x, y, z, w)


print("#pragma once")
print("")
print("// Written by Fixtures/make_interpolation_cases.py; do not edit.")
print("struct SlerpCase")
print("{")
print("    float from[4], to[4], factor, expected[4];")
print("};")
print("struct ExtrapolationCase")
print("{")
print("    float omega[3], t, current[4], expected[4];")
print("};")
print("")
print("inline const SlerpCase kSlerpCases[] = {")
for start, end, factor in PAIRS:
    a = Rotation.from_euler("xyz", start, degrees=True)
    b = Rotation.from_euler("xyz", end, degrees=True)
    blend = Slerp([0, 1], Rotation.concatenate([a, b]))([factor])[0]
    print("    {%s, %s, %.6ff, %s}," % (quat(a), quat(b), factor, quat(blend)))
print("};")
print("")
print("inline const ExtrapolationCase kExtrapolationCases[] = {")
for omega, t, current in TURNS:
    q = Rotation.from_euler("xyz", current, degrees=True)
    # Below the manager's threshold the turn is left out.
    speed = sum(c * c for c in omega) ** 0.5
    turn = Rotation.from_rotvec([c * t for c in omega]) if speed > 1e-5 else Rotation.identity()
    print("    {{%.6ff, %.6ff, %.6ff}, %.6ff, %s, %s}," % (omega[0], omega[1], omega[2], t, quat(q), quat(turn * q)))
print("};")

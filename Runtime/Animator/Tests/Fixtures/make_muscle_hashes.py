#!/usr/bin/env python3
"""Writes the 155 muscle names and their CRC-32 as zlib computes them, a check of the muscle name
table from outside. Run from this folder:
  python3 make_muscle_hashes.py > ../MuscleHashes.h"""
import zlib

MUSCLES = ["Spine Front-Back", "Spine Left-Right", "Spine Twist Left-Right", "Chest Front-Back", "Chest Left-Right",
           "Chest Twist Left-Right", "Neck Nod Down-Up", "Neck Tilt Left-Right", "Neck Turn Left-Right",
           "Head Nod Down-Up", "Head Tilt Left-Right", "Head Turn Left-Right", "Left Eye Down-Up", "Left Eye In-Out",
           "Right Eye Down-Up", "Right Eye In-Out", "Jaw Close", "Jaw Left-Right", "Left Upper Leg Front-Back",
           "Left Upper Leg In-Out", "Left Upper Leg Twist In-Out", "Left Lower Leg Stretch",
           "Left Lower Leg Twist In-Out", "Left Foot Up-Down", "Left Foot Twist In-Out", "Left Toes Up-Down",
           "Right Upper Leg Front-Back", "Right Upper Leg In-Out", "Right Upper Leg Twist In-Out",
           "Right Lower Leg Stretch", "Right Lower Leg Twist In-Out", "Right Foot Up-Down", "Right Foot Twist In-Out",
           "Right Toes Up-Down", "Left Shoulder Down-Up", "Left Shoulder Front-Back", "Left Arm Down-Up",
           "Left Arm Front-Back", "Left Arm Twist In-Out", "Left Forearm Stretch", "Left Forearm Twist In-Out",
           "Left Hand Down-Up", "Left Hand In-Out", "Right Shoulder Down-Up", "Right Shoulder Front-Back",
           "Right Arm Down-Up", "Right Arm Front-Back", "Right Arm Twist In-Out", "Right Forearm Stretch",
           "Right Forearm Twist In-Out", "Right Hand Down-Up", "Right Hand In-Out"]

names = [p + s for p in ("Motion", "Root") for s in ("T.x", "T.y", "T.z", "Q.x", "Q.y", "Q.z", "Q.w")]
names += [g + s for g in ("LeftFoot", "RightFoot", "LeftHand", "RightHand")
          for s in ("T.x", "T.y", "T.z", "Q.x", "Q.y", "Q.z", "Q.w")]
names += MUSCLES
names += [h + "." + f + "." + d for h in ("LeftHand", "RightHand")
          for f in ("Thumb", "Index", "Middle", "Ring", "Little")
          for d in ("1 Stretched", "Spread", "2 Stretched", "3 Stretched")]
names += [b + "TDOF" + a for b in ("Spine", "Chest", "Neck", "LeftUpperLeg", "RightUpperLeg", "LeftShoulder",
                                   "RightShoulder") for a in (".x", ".y", ".z")]
assert len(names) == 155

print("#pragma once")
print("// Written by Runtime/Animator/Tests/Fixtures/make_muscle_hashes.py (Python zlib); do not edit by")
print("// hand.")
print("#include <cstdint>")
print()
print("struct ExpectedMuscleName")
print("{")
print("    const char* name;")
print("    uint32_t hash;")
print("};")
print()
print("inline constexpr ExpectedMuscleName kExpectedMuscleNames[155] = {")
for name in names:
    print('    {"%s", 0x%08xu},' % (name, zlib.crc32(name.encode("ascii"))))
print("};")

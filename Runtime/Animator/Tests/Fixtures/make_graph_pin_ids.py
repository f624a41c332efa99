#!/usr/bin/env python3
"""Writes the graph pin ids as zlib computes them, a check of the table from outside. Run from
this folder:
  python3 make_graph_pin_ids.py > ../GraphPinIds.h"""
import zlib

NAMES = """T Q S A B C D E X Y Z W Result Min Max Value MinMin MinMax MaxMin MaxMax In Out RangeA RangeB
RangeC RangeD RangeE WeightA WeightB WeightC WeightD WeightE OutA OutB OutC OutD OutE Num Den Rem DampTime
DeltaTime PreviousValue GravityWeight SrcRefX DstRefX SrcPivotX DstPivotX RefWeight PivotWeight XI XO
Condition StateTime StateSpeed StateExitTime DoTransition NextStateStartTime TransitionDuration
TransitionOffset TransitionStartTime StateMachineWeight TransitionTime BlendWeight StateWeight StabilizeFeet
RootX LeftFoot.WeightT LeftFoot.WeightR RightFoot.WeightT RightFoot.WeightR ComputeSource LookAt LeftFootX
RightFootX LeftFootSpeedT LeftFootSpeedQ RightFootSpeedT RightFootSpeedQ LeftFootStableT LeftFootStableQ
RightFootStableT RightFootStableQ RootSpeedT RootSpeedQ RootStableT RootStableQ LeftFootProjX RightFootProjX
PlantFeet LeftFootSafeX RightFootSafeX PositionX PositionY PositionZ QuaternionX QuaternionY QuaternionZ
QuaternionW ScaleX ScaleY ScaleZ DynamicCurve""".split()
assert len(NAMES) == 103

print("#pragma once")
print("// Written by Runtime/Animator/Tests/Fixtures/make_graph_pin_ids.py (Python zlib); do not edit by")
print("// hand.")
print("#include <cstdint>")
print()
print("struct ExpectedGraphPin")
print("{")
print("    const char* name;")
print("    uint32_t id;")
print("};")
print()
print("inline constexpr ExpectedGraphPin kExpectedGraphPins[103] = {")
for name in NAMES:
    print('    {"%s", 0x%08xu},' % (name, zlib.crc32(name.encode("ascii"))))
print("};")

/*
 * Pairs each fixed pin word with the CRC-32 of its text in a table built on first use, and serves
 * it by index. GetGraphPinID goes through InitGraphPinNames, so no separate set-up call has to
 * come first. The entries point at string literals, which live as long as the program.
 */
#include "Runtime/AnimationCore/Evaluation/GraphPinNames.h"

#include "Runtime/CoreServices/Hashing/CRC32.h"

#include <cstring>

namespace
{
// A word's position is its index, and the header's constants rely on it: GravityWeight stands at
// 43, PositionX at 92. Inserting or moving a word shifts those after it, and a list shorter than
// kGraphPinNameCount would end in null pointers that strlen cannot read.
constexpr const char* kGraphPinWords[kGraphPinNameCount] = {"T", "Q", "S", "A", "B", "C", "D", "E", "X", "Y", "Z", "W",
    "Result", "Min", "Max", "Value", "MinMin", "MinMax", "MaxMin", "MaxMax", "In", "Out", "RangeA", "RangeB", "RangeC",
    "RangeD", "RangeE", "WeightA", "WeightB", "WeightC", "WeightD", "WeightE", "OutA", "OutB", "OutC", "OutD", "OutE",
    "Num", "Den", "Rem", "DampTime", "DeltaTime", "PreviousValue", "GravityWeight", "SrcRefX", "DstRefX", "SrcPivotX",
    "DstPivotX", "RefWeight", "PivotWeight", "XI", "XO", "Condition", "StateTime", "StateSpeed", "StateExitTime",
    "DoTransition", "NextStateStartTime", "TransitionDuration", "TransitionOffset", "TransitionStartTime",
    "StateMachineWeight", "TransitionTime", "BlendWeight", "StateWeight", "StabilizeFeet", "RootX", "LeftFoot.WeightT",
    "LeftFoot.WeightR", "RightFoot.WeightT", "RightFoot.WeightR", "ComputeSource", "LookAt", "LeftFootX", "RightFootX",
    "LeftFootSpeedT", "LeftFootSpeedQ", "RightFootSpeedT", "RightFootSpeedQ", "LeftFootStableT", "LeftFootStableQ",
    "RightFootStableT", "RightFootStableQ", "RootSpeedT", "RootSpeedQ", "RootStableT", "RootStableQ", "LeftFootProjX",
    "RightFootProjX", "PlantFeet", "LeftFootSafeX", "RightFootSafeX", "PositionX", "PositionY", "PositionZ",
    "QuaternionX", "QuaternionY", "QuaternionZ", "QuaternionW", "ScaleX", "ScaleY", "ScaleZ", "DynamicCurve"};

struct GraphPinTable
{
    GraphPinName entries[kGraphPinNameCount];

    GraphPinTable()
    {
        for (uint32_t i = 0; i < kGraphPinNameCount; ++i)
        {
            const char* word = kGraphPinWords[i];
            // The hash covers the characters without the terminating zero.
            entries[i] = {CRCDone(UpdateCRC32(CRCBegin(), word, std::strlen(word))), word};
        }
    }
};
} // namespace

const GraphPinName* InitGraphPinNames()
{
    // A function-local static is the one-time guard: concurrent first callers wait for the build.
    static const GraphPinTable table;
    return table.entries;
}

uint32_t GetGraphPinID(uint32_t index)
{
    return InitGraphPinNames()[index].id;
}

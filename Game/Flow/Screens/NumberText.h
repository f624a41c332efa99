#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/StringBuilder.h"

#include <cstdint>

namespace Game
{
// Decimal numbers appended to a string builder without making a string or a box, for texts
// rebuilt every frame.
struct NumberText : managed::Object
{
    // The ten digit characters, made when the class is first used.
    static inline managed::ArrayOf<char16_t>* digits = nullptr;

    static void StaticConstruct();
    // The digits of n with a leading '-' when it is negative; the smallest int too, whose
    // magnitude only fits unsigned.
    static void AppendInt(managed::StringBuilder* builder, int32_t n);
    static void AppendUInt(managed::StringBuilder* builder, uint32_t n);

private:
    // Appends the digits least significant first; the caller reverses them.
    static void AppendDigitsReversed(managed::StringBuilder* builder, uint32_t magnitude);
    static void ReverseFrom(managed::StringBuilder* builder, int32_t start);
};
RADIR_MANAGED_TYPE(NumberText);
} // namespace Game

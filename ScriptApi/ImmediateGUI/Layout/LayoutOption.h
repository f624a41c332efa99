#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

#include <cstdint>

namespace RadirEngine
{
// What a layout option sets. Kinds 8 to 12 are accepted and do nothing.
struct LayoutOptionKind
{
    static constexpr int32_t FixedWidth = 0;
    static constexpr int32_t FixedHeight = 1;
    static constexpr int32_t MinWidth = 2;
    static constexpr int32_t MaxWidth = 3;
    static constexpr int32_t MinHeight = 4;
    static constexpr int32_t MaxHeight = 5;
    static constexpr int32_t StretchWidth = 6;
    static constexpr int32_t StretchHeight = 7;
    static constexpr int32_t Spacing = 13;
};

// One size adjustment handed to a layout call: a boxed float for the size kinds, a boxed int for
// the stretch weights and the spacing. The box is read only when the option is applied, so a
// value of the wrong type fails there.
struct LayoutOption : managed::Object
{
    int32_t kind;
    managed::Object* value;

    void Construct(int32_t optionKind, managed::Object* optionValue);
    static LayoutOption* Make(int32_t kind, managed::Object* value);
    float FloatValue();
    int32_t IntValue();
};
RADIR_MANAGED_TYPE(LayoutOption);

using LayoutOptions = managed::ArrayOf<LayoutOption*>;
} // namespace RadirEngine

#pragma once

#include "Runtime/AnimationCore/MuscleClip/float4.h"

namespace animrt::math
{
// Translation, rotation quaternion (x, y, z, w) and scale; identity by default.
struct xform
{
    float4 t {0.0f, 0.0f, 0.0f, 0.0f};
    float4 q {0.0f, 0.0f, 0.0f, 1.0f};
    float4 s {1.0f, 1.0f, 1.0f, 1.0f};

    bool operator==(const xform&) const = default;

    static const char* GetTypeString() { return "xform"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(t, "t");
        transfer.Transfer(q, "q");
        transfer.Transfer(s, "s");
    }
};
static_assert(sizeof(xform) == 48);
} // namespace animrt::math

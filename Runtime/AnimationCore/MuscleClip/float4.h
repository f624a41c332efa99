#pragma once

namespace animrt::math
{
// Four floats kept 16-byte aligned, the unit of compiled positions, rotations and scales. (The
// engine's SIMD float4 is a vector type without fields to transfer.)
struct alignas(16) float4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr float4() = default;
    constexpr float4(float inX, float inY, float inZ, float inW)
        : x(inX)
        , y(inY)
        , z(inZ)
        , w(inW)
    {
    }
    bool operator==(const float4&) const = default;

    static const char* GetTypeString() { return "float4"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }
};
static_assert(sizeof(float4) == 16 && alignof(float4) == 16);
} // namespace animrt::math

#pragma once

#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/CoreServices/Math/ColorRGBAf.h"

#include <cstdint>

// A colour over time in [0, 1]: up to eight colour keys (r, g, b of each key) and up to eight alpha
// keys (a of each key), each with a 16-bit time (65535 = 1), sorted by time and interpolated
// linearly in 8-bit fixed point.
class Gradient
{
public:
    static constexpr int kMaxKeys = 8;

    Gradient();
    ~Gradient() = default;

    ColorRGBAf Evaluate(float t) const;
    // The colour at a time on the 0-65535 scale, as bytes.
    ColorRGBA32 EvaluateAtTime(uint32_t time) const;

    // Serialized as "GradientNEW"; one function for every transfer kind.
    static const char* GetTypeString() { return "GradientNEW"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
    // Fewer than two keys of either kind read back as two equal keys spanning the whole range.
    void FixupKeyCountsAfterRead();

    ColorRGBA32 m_Keys[kMaxKeys];
    uint16_t m_ColorTimes[kMaxKeys];
    uint16_t m_AlphaTimes[kMaxKeys];
    uint8_t m_NumColorKeys;
    uint8_t m_NumAlphaKeys;
};
static_assert(sizeof(Gradient) == 66);

// A gradient flattened for sampling without searching: the union of its key times with the colour
// at each, and for each interval the reciprocal of its length in 24-bit fixed point.
struct OptimizedGradient
{
    ColorRGBA32 colors[16];
    uint32_t times[16];
    uint32_t reciprocalSteps[15];
    int32_t count;
};
static_assert(sizeof(OptimizedGradient) == 192);

void BuildOptimizedGradient(const Gradient& gradient, OptimizedGradient& out);

// A colour's four bytes as the one 32-bit value "rgba" of a "ColorRGBA" node (version 2).
struct ColorRGBA32TransferBits
{
    uint32_t rgba = 0;
    // Meta flags of the "rgba" node; not stored.
    uint32_t rgbaMeta = 0;

    static const char* GetTypeString() { return "ColorRGBA"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(rgba, "rgba", rgbaMeta);
    }
};

// Transfers a packed colour as a "ColorRGBA" field; red is the lowest byte of the stored word.
template<class TransferFunction>
void TransferColorRGBA32(TransferFunction& transfer, ColorRGBA32& color, const char* name, uint32_t rgbaMeta = 0)
{
    ColorRGBA32TransferBits bits {
        uint32_t(color.r) | uint32_t(color.g) << 8 | uint32_t(color.b) << 16 | uint32_t(color.a) << 24, rgbaMeta};
    transfer.Transfer(bits, name);
    if constexpr (TransferFunction::kIsReading)
    {
        // A byte-swapped stream delivered the bytes reversed; the byte order is what counts.
        if constexpr (requires { TransferFunction::kSwapsBytes; })
        {
            if constexpr (TransferFunction::kSwapsBytes)
                bits.rgba = __builtin_bswap32(bits.rgba);
        }
        color = ColorRGBA32(uint8_t(bits.rgba), uint8_t(bits.rgba >> 8), uint8_t(bits.rgba >> 16), uint8_t(bits.rgba >> 24));
    }
}

template<class TransferFunction> void Gradient::Transfer(TransferFunction& transfer)
{
    static constexpr const char* kKeyNames[kMaxKeys] = {"key0", "key1", "key2", "key3", "key4", "key5", "key6", "key7"};
    static constexpr const char* kColorTimeNames[kMaxKeys]
        = {"ctime0", "ctime1", "ctime2", "ctime3", "ctime4", "ctime5", "ctime6", "ctime7"};
    static constexpr const char* kAlphaTimeNames[kMaxKeys]
        = {"atime0", "atime1", "atime2", "atime3", "atime4", "atime5", "atime6", "atime7"};
    for (int i = 0; i < kMaxKeys; ++i)
        TransferColorRGBA32(transfer, m_Keys[i], kKeyNames[i]);
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_ColorTimes[i], kColorTimeNames[i]);
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_AlphaTimes[i], kAlphaTimeNames[i]);
    transfer.Transfer(m_NumColorKeys, "m_NumColorKeys");
    transfer.Transfer(m_NumAlphaKeys, "m_NumAlphaKeys");
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
        FixupKeyCountsAfterRead();
}

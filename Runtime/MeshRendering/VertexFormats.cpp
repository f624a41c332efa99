/*
 * Packs channels into a single interleaved stream and copies vertices between two layouts. The
 * packing functions walk the mask in channel order and add up component sizes, so equal masks and
 * tables give equal offsets. CopyVertexChannels works one channel at a time: equal formats are
 * copied as bytes, while differing ones pass through a float with the read and write helpers, once
 * IsSupportedConversion has accepted the pair.
 */
#include "Runtime/MeshRendering/VertexFormats.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Indexed by channel number, so the order of entries matters. With all eight channels the offsets
// are 0, 12, 24, 28, 36, 44, 52 and 60, and the stride is 76.
const ChannelFormatTable kDefaultChannelFormats = {
    {kVertexFormatFloat, 3},
    {kVertexFormatFloat, 3},
    {kVertexFormatUNorm8, 4},
    {kVertexFormatFloat, 2},
    {kVertexFormatFloat, 2},
    {kVertexFormatFloat, 2},
    {kVertexFormatFloat, 2},
    {kVertexFormatFloat, 4},
};

namespace
{
// Rebuilds the bits of a 32-bit float from the half's sign, exponent and mantissa. The exponent
// bias changes from 15 to 127, hence the 112: 0x3C00 has exponent 15, which becomes 127 and gives
// 1.0.
float HalfToFloat(uint16_t half)
{
    const uint32_t sign = uint32_t(half & 0x8000u) << 16;
    uint32_t exponent = (half >> 10) & 0x1Fu;
    uint32_t mantissa = half & 0x3FFu;
    uint32_t bits;
    if (exponent == 0x1F)
        bits = sign | 0x7F800000u | (mantissa << 13); // infinities and NaNs stay what they are
    else if (exponent != 0)
        bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
    else if (mantissa == 0)
        bits = sign;
    else
    {
        // A subnormal half is a normal float: shift the mantissa up to its leading one.
        exponent = 113;
        // Each shift doubles the mantissa, so the exponent drops by one to keep the value. For
        // 0x0001 ten shifts reach 0x400 and the exponent ends at 103, which is 2^-24.
        while ((mantissa & 0x400u) == 0)
        {
            mantissa <<= 1;
            --exponent;
        }
        bits = sign | (exponent << 23) | ((mantissa & 0x3FFu) << 13);
    }
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// Reads component `index` of a channel value as a float; false for a format no conversion reads.
bool ReadComponentAsFloat(int format, const uint8_t* value, int index, float& out)
{
    switch (format)
    {
        case kVertexFormatFloat16:
        {
            uint16_t half;
            std::memcpy(&half, value + 2 * index, 2);
            out = HalfToFloat(half);
            return true;
        }
        case kVertexFormatUNorm8:
            out = float(value[index]) / 255.0f;
            return true;
        case kVertexFormatSNorm8:
            // The factor is about 1/127, so 127 reads as 1 and -127 as -1; -128 lands slightly
            // below -1 and is not clamped.
            out = float(int8_t(value[index])) * 0.007874016f;
            return true;
        default:
            return false;
    }
}

// Values outside the range of a normalized format are clamped, not wrapped. A format without a
// case leaves the destination bytes unchanged.
void WriteFloatAsComponent(int format, uint8_t* value, int index, float component)
{
    switch (format)
    {
        case kVertexFormatFloat:
            std::memcpy(value + 4 * index, &component, 4);
            break;
        case kVertexFormatUNorm8:
            // Adding a half rounds to the nearest step: 0.5 becomes 127.5, then 128.
            value[index] = component < 0.0f ? 0 : component > 1.0f ? 255 : uint8_t(int(component * 255.0f + 0.5f));
            break;
        case kVertexFormatSNorm8:
        {
            const float clamped = component < -1.0f ? -1.0f : component;
            // floor is needed because a cast truncates toward zero: -0.3 gives -37.6 after the
            // half is added, which floors to -38 but would truncate to -37. The lowest value
            // written is -127, for -1.
            value[index] = uint8_t(int8_t(clamped > 1.0f ? 127 : int(std::floor(clamped * 127.0f + 0.5f))));
            break;
        }
        default:
            break;
    }
}

// The conversions that exist: from 16-bit float, colour byte or signed byte to float, and from
// float to colour byte or signed byte.
bool IsSupportedConversion(int from, int to)
{
    if (to == kVertexFormatFloat)
        return from == kVertexFormatFloat16 || from == kVertexFormatUNorm8 || from == kVertexFormatSNorm8;
    if (from == kVertexFormatFloat)
        return to == kVertexFormatUNorm8 || to == kVertexFormatSNorm8;
    // Equal formats also end here, but CopyVertexChannels handles those before asking.
    return false;
}

// The value of a missing fourth component: 1 for positions (w), 0 otherwise.
float PaddingComponent(int channel, int index)
{
    return channel == kShaderChannelVertex && index == 3 ? 1.0f : 0.0f;
}
} // namespace

int GetVertexFormatSize(int format)
{
    return VertexFormatComponentSize(format);
}

uint32_t BuildDefaultVertexChannels(uint32_t mask, const ChannelFormatTable& table, ChannelInfo* channels)
{
    // Mask B is empty, so the second table is never read.
    return BuildMergedVertexChannels(mask, table, 0, table, channels);
}

uint32_t BuildMergedVertexChannels(uint32_t maskA, const ChannelFormatTable& tableA, uint32_t maskB,
    const ChannelFormatTable& tableB, ChannelInfo* channels)
{
    const uint32_t mask = (maskA | maskB) & 0xFFu;
    uint32_t stride = 0;
    // The shift test ends the loop once no higher channel remains.
    for (int channel = 0; channel < kShaderChannelCount && (mask >> channel) != 0; ++channel)
    {
        if ((mask & (1u << channel)) == 0)
            continue;
        const ChannelFormat pair = (maskA & (1u << channel)) != 0 ? tableA[channel] : tableB[channel];
        ChannelInfo& info = channels[channel];
        info.stream = 0;
        // Offsets are stored in one byte, so a channel must start below 256. Mask 0x0D with the
        // default table places its channels at 0, 12 and 16 and returns 24.
        info.offset = uint8_t(stride);
        info.format = pair.format;
        info.dimension = pair.dimension;
        stride += uint32_t(GetVertexFormatSize(pair.format)) * pair.dimension;
    }
    return stride;
}

// Must add sizes in the same order as BuildMergedVertexChannels, or the offsets stop matching the
// packed channels. Entries of `offsets` for absent channels are left as they were.
uint32_t CalculateVertexStride(uint32_t mask, const ChannelFormatTable& table, uint32_t* offsets)
{
    uint32_t stride = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if ((mask & (1u << channel)) == 0)
            continue;
        if (offsets != nullptr)
            offsets[channel] = stride;
        stride += uint32_t(GetVertexFormatSize(table[channel].format)) * table[channel].dimension;
    }
    return stride;
}

// Both blocks must hold `count` vertices in their layouts. Values are moved with memcpy, so the
// source and destination bytes must not overlap.
void CopyVertexChannels(uint32_t count, uint32_t mask, const VertexLayoutView& source, const uint8_t* sourceData,
    const VertexLayoutView& destination, uint8_t* destinationData)
{
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if ((mask & (1u << channel)) == 0)
            continue;
        const ChannelInfo& from = source.channels[channel];
        const ChannelInfo& to = destination.channels[channel];
        // A dimension of 0 marks a channel that one side lacks; the destination then keeps its
        // bytes.
        if (from.dimension == 0 || to.dimension == 0)
            continue;
        const uint8_t* read = sourceData + source.streamOffsets[from.stream] + from.offset;
        uint8_t* write = destinationData + destination.streamOffsets[to.stream] + to.offset;
        const size_t readStride = source.streamStrides[from.stream];
        const size_t writeStride = destination.streamStrides[to.stream];
        const size_t fromBytes = size_t(GetVertexFormatSize(from.format)) * from.dimension;
        const size_t toBytes = size_t(GetVertexFormatSize(to.format)) * to.dimension;

        if (from.format == to.format)
        {
            // Narrowing drops the trailing components and widening zeroes the new ones: a float
            // normal going from 3 to 4 components copies 12 bytes and clears 4.
            const size_t copied = std::min(fromBytes, toBytes);
            // A position widened to 4 components gets w = 1, in any format.
            const bool padW = channel == kShaderChannelVertex && from.dimension < 4 && to.dimension >= 4;
            for (uint32_t vertex = 0; vertex < count; ++vertex, read += readStride, write += writeStride)
            {
                std::memcpy(write, read, copied);
                if (toBytes > copied)
                    std::memset(write + copied, 0, toBytes - copied);
                if (padW)
                    WriteFloatAsComponent(to.format, write, 3, 1.0f);
            }
            continue;
        }
        if (!IsSupportedConversion(from.format, to.format))
        {
            RADIR_LOG_ERROR("Unsupported conversion of vertex formats");
            continue;
        }
        const int shared = std::min<int>(from.dimension, to.dimension);
        for (uint32_t vertex = 0; vertex < count; ++vertex, read += readStride, write += writeStride)
        {
            for (int component = 0; component < to.dimension; ++component)
            {
                // Starting from the padding value covers components the source lacks. A
                // 3-component float colour written as four bytes therefore gets 0 in its last
                // component, since only positions pad with 1.
                float value = PaddingComponent(channel, component);
                if (component < shared)
                {
                    // Floats are copied directly because ReadComponentAsFloat has no case for
                    // them. Its result can be ignored below, as the accepted pairs contain only
                    // source formats it reads.
                    if (from.format == kVertexFormatFloat)
                        std::memcpy(&value, read + 4 * component, 4);
                    else
                        ReadComponentAsFloat(from.format, read, component, value);
                }
                WriteFloatAsComponent(to.format, write, component, value);
            }
        }
    }
}

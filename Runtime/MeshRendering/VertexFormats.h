#pragma once

#include "Runtime/Device/VertexDeclaration.h"

#include <cstdint>

// The eight shader channels and their bits in a channel mask.
enum ShaderChannel : int
{
    kShaderChannelNone = -1,
    kShaderChannelVertex = 0,
    kShaderChannelNormal = 1,
    kShaderChannelColor = 2,
    kShaderChannelTexCoord0 = 3,
    kShaderChannelTexCoord1 = 4,
    kShaderChannelTexCoord2 = 5,
    kShaderChannelTexCoord3 = 6,
    kShaderChannelTangent = 7,
};
constexpr uint32_t kShaderChannelMaskUVs = 0x78;

// The component format and count of a channel.
struct ChannelFormat
{
    uint8_t format = 0;
    uint8_t dimension = 0;
};
using ChannelFormatTable = ChannelFormat[kShaderChannelCount];

// What geometry built without a stored layout uses: floats (positions, normals, uvs, tangents)
// and a 4-byte colour. Position + colour + uv0 is 24 bytes a vertex.
extern const ChannelFormatTable kDefaultChannelFormats;

int GetVertexFormatSize(int format);

// Packs the mask's channels in channel order into stream 0; channels outside the mask are not
// written. Returns the stride.
uint32_t BuildDefaultVertexChannels(uint32_t mask, const ChannelFormatTable& table, ChannelInfo* channels);
// The same over both masks; a channel of mask A takes table A's pair.
uint32_t BuildMergedVertexChannels(uint32_t maskA, const ChannelFormatTable& tableA, uint32_t maskB,
    const ChannelFormatTable& tableB, ChannelInfo* channels);
// The stride of that packing, and each present channel's offset when `offsets` is given.
uint32_t CalculateVertexStride(uint32_t mask, const ChannelFormatTable& table, uint32_t* offsets = nullptr);

// Copies `count` vertices of the mask's channels between two layouts, converting formats where
// they differ (an unsupported pair is logged and leaves the destination channel as it was).
// `srcStreamOffsets` and the like give each stream's {offset, stride}.
struct VertexLayoutView
{
    const ChannelInfo* channels = nullptr;
    const uint32_t* streamOffsets = nullptr; // 4
    const uint8_t* streamStrides = nullptr; // 4
};
void CopyVertexChannels(uint32_t count, uint32_t mask, const VertexLayoutView& source, const uint8_t* sourceData,
    const VertexLayoutView& destination, uint8_t* destinationData);

/*
 * Copies a mesh's vertices from their source streams into one packed stream, applying a matrix to
 * positions and directions on the way. PlanMeshVertexTransform settles which channels are written
 * and whether a kernel fits; TransformVerticesForBatch then runs that kernel or falls back to
 * TransformVerticesGeneric. BatchVertexLayout describes the resulting vertex, so it has to be
 * given the same source, channel mask and flags as the plan. Channels that the flags ask for and
 * the source lacks are filled with constants, which is left to the scalar loop.
 */
#include "Runtime/Device/Drawing/MeshVertexTransform.h"

#include "Runtime/CoreServices/Math/Matrix3x3f.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/DeviceKernels/VertexKernels.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr int kChannelPosition = 0;
constexpr int kChannelNormal = 1;
constexpr int kChannelColor = 2;
constexpr int kChannelTexCoord0 = 3;
constexpr int kChannelTangent = 7;

// The channels the flags ask for, whether or not the source has them.
uint32_t FlaggedChannels(uint32_t transformFlags)
{
    uint32_t mask = 0;
    if ((transformFlags & kMeshTransformNormal) != 0)
        mask |= 1u << kChannelNormal;
    if ((transformFlags & kMeshTransformColor) != 0)
        mask |= 1u << kChannelColor;
    if ((transformFlags & kMeshTransformTexCoord0) != 0)
        mask |= 1u << kChannelTexCoord0;
    if ((transformFlags & kMeshTransformTangent) != 0)
        mask |= 1u << kChannelTangent;
    return mask;
}

// Bytes an added channel takes in the batch layout (its default format).
int AddedChannelBytes(int channel)
{
    // TransformVerticesGeneric copies this many bytes of its constants, and BatchVertexLayout
    // divides by 4 for the float count: 8 bytes make a texture coordinate of two floats.
    switch (channel)
    {
    case kChannelNormal: return 12;
    case kChannelColor: return 4;
    case kChannelTexCoord0: return 8;
    case kChannelTangent: return 16;
    default: return 0;
    }
}

// Vertex 3 of a channel at offset 12 in a stream of stride 32 lies 108 bytes into that stream.
const uint8_t* ChannelAt(const BatchVertexSource& source, int channel, uint32_t vertex)
{
    const ChannelInfo& info = source.channels.channels[channel];
    return source.streams[info.stream] + size_t(vertex) * source.strides[info.stream] + info.offset;
}

// The kernel row and column for this call, or false when only the scalar loop fits.
bool PickTransformKernel(
    const BatchVertexSource& source, uint32_t channelMask, uint32_t transformFlags, int& row, int& column)
{
    // This flag calls for the inverse transpose on directions, which TransformVerticesGeneric
    // builds; the kernels are handed the plain matrix.
    if ((transformFlags & kMeshTransformNormalize) != 0)
        return false;
    const bool normals = (channelMask & (1u << kChannelNormal)) != 0;
    const bool tangents = (channelMask & (1u << kChannelTangent)) != 0;
    // The rows are position, position with normal, and both with tangent, so a tangent without a
    // normal has no row.
    if (tangents && !normals)
        return false;
    const ChannelInfo& position = source.channels.channels[kChannelPosition];
    if (normals)
    {
        // The kernel is given no pointer for the normal, so it must directly follow the position's
        // three floats.
        const ChannelInfo& normal = source.channels.channels[kChannelNormal];
        if (normal.stream != position.stream || normal.offset != position.offset + 12)
            return false;
    }
    // The extra channels must lie packed, in channel order, on the position's stream.
    int extraBytes = 0;
    // -1 lets the first extra channel start anywhere in the stream; each later one must begin
    // where the previous one ended. With a 4-byte colour at 24 the next has to be at 28, so an
    // unrequested channel lying between two requested ones rules the kernels out.
    int expectedOffset = -1;
    for (int channel = 2; channel <= 6; ++channel)
    {
        if ((channelMask & (1u << channel)) == 0)
            continue;
        const ChannelInfo& info = source.channels.channels[channel];
        if (info.stream != position.stream)
            return false;
        if (expectedOffset >= 0 && info.offset != expectedOffset)
            return false;
        const int bytes = source.ChannelBytes(channel);
        expectedOffset = info.offset + bytes;
        extraBytes += bytes;
    }
    // Columns count groups of four bytes, 0 to 5. A 4-byte colour and an 8-byte texture coordinate
    // give 12 bytes and column 3; a 16-byte colour with the same coordinate gives 24 and goes to
    // the scalar loop.
    if (extraBytes >= 24 || extraBytes % 4 != 0)
        return false;
    row = tangents ? 2 : (normals ? 1 : 0);
    column = extraBytes / 4;
    return true;
}

// n: a column-major 3x3 matrix.
void TransformDirection(const float* n, const float* d, float* out)
{
    // The result is not normalized: a matrix that scales by 2 turns (0, 0, 1) into (0, 0, 2). The
    // output must not overlap the input, which is read again for each component.
    for (int i = 0; i < 3; ++i)
        out[i] = n[i] * d[0] + n[3 + i] * d[1] + n[6 + i] * d[2];
}
} // namespace

int BatchVertexSource::ChannelBytes(int channel) const
{
    const ChannelInfo& info = channels.channels[channel];
    if (info.dimension == 0)
        return 0;
    // An 8-bit channel takes four bytes whatever its dimension says.
    const int components = info.format == kVertexFormatUNorm8 ? 4 : info.dimension;
    return components * VertexFormatComponentSize(info.format);
}

uint32_t BatchVertexSource::ChannelMask() const
{
    uint32_t mask = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if (HasChannel(channel))
            mask |= 1u << channel;
    }
    return mask;
}

// Packs the chosen channels in channel order into stream 0, the order in which
// TransformVerticesGeneric writes them. For a source with a three-float position and a two-float
// texture coordinate 0, both requested, and the normal flag set, position is at 0, the added
// normal at 12, the texture coordinate at 24, and the stride is 32.
VertexChannelsLayout BatchVertexLayout(
    const BatchVertexSource& source, uint32_t channelMask, uint32_t& stride, uint32_t transformFlags)
{
    const uint32_t added = FlaggedChannels(transformFlags) & ~(source.ChannelMask() | 1u);
    VertexChannelsLayout layout;
    uint32_t offset = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        const uint32_t bit = 1u << channel;
        ChannelInfo info;
        // Added channels are taken whether or not the caller's mask names them; the others need
        // both the mask and the source.
        if ((added & bit) != 0)
        {
            info.format = channel == kChannelColor ? kVertexFormatUNorm8 : kVertexFormatFloat;
            info.dimension = uint8_t(channel == kChannelColor ? 4 : AddedChannelBytes(channel) / 4);
        }
        else if ((channelMask & bit) != 0 && source.HasChannel(channel))
            info = source.channels.channels[channel];
        else
            continue;
        info.stream = 0;
        info.offset = uint8_t(offset);
        layout.channels[channel] = info;
        offset += uint32_t((added & bit) != 0 ? AddedChannelBytes(channel) : source.ChannelBytes(channel));
    }
    stride = offset;
    return layout;
}

MeshVertexTransformPlan PlanMeshVertexTransform(
    const BatchVertexSource& source, uint32_t channelMask, uint32_t transformFlags)
{
    MeshVertexTransformPlan plan;
    // Position counts as present whatever the source reports, so a requested position stays in the
    // mask.
    const uint32_t present = source.ChannelMask() | 1u;
    plan.addedChannels = FlaggedChannels(transformFlags) & ~present;
    plan.channelMask = (channelMask & present) | plan.addedChannels;
    plan.transformFlags = transformFlags;
    int row = 0, column = 0;
    // Constants have no source pointer to hand to a kernel, so one added channel is enough to
    // choose the scalar loop.
    if (plan.addedChannels == 0 && PickTransformKernel(source, plan.channelMask, transformFlags, row, column))
    {
        plan.kernel = TransformVerticesKernelIndex {row, column};
        // The lowest extra channel is all the kernel needs, as PickTransformKernel has checked
        // that the others follow it without gaps.
        for (int channel = 2; channel <= 6 && plan.extraChannel < 0; ++channel)
        {
            if ((plan.channelMask & (1u << channel)) != 0)
                plan.extraChannel = channel;
        }
    }
    return plan;
}

// The plan must come from a source with the same channel layout, because the kernel choice rests
// on its offsets and formats. The destination needs room for the vertex count times the stride
// that BatchVertexLayout returns.
void TransformVerticesForBatch(const MeshVertexTransformPlan& plan, const BatchVertexSource& source,
    uint32_t firstVertex, uint32_t vertexCount, const float* matrix, uint8_t* destination)
{
    if (vertexCount == 0)
        return;
    if (plan.kernel.row >= 0)
    {
        const ChannelInfo& position = source.channels.channels[kChannelPosition];
        const uint32_t stride = source.strides[position.stream];
        const uint8_t* in = ChannelAt(source, kChannelPosition, firstVertex);
        const uint8_t* extra = plan.extraChannel >= 0 ? ChannelAt(source, plan.extraChannel, firstVertex) : nullptr;
        const uint8_t* tangent = plan.kernel.row == 2 ? ChannelAt(source, kChannelTangent, firstVertex) : nullptr;
        // The kernel walks from the first vertex up to an end pointer one past the last, stepping
        // by the stride of the position's stream.
        TransformVerticesKernels[plan.kernel.row][plan.kernel.column](
            in, in + size_t(vertexCount) * stride, extra, matrix, destination, int(stride), tangent);
        return;
    }
    TransformVerticesGeneric(plan, source, firstVertex, vertexCount, matrix, destination);
}

void TransformVerticesGeneric(const MeshVertexTransformPlan& plan, const BatchVertexSource& source,
    uint32_t firstVertex, uint32_t vertexCount, const float* matrix, uint8_t* destination)
{
    const uint32_t channelMask = plan.channelMask;
    const uint32_t transformFlags = plan.transformFlags;
    // Directions go through the 3x3 part, or its inverse transpose under non-uniform scale.
    Matrix3x3f directions;
    // The matrix is column-major with the translation in elements 12 to 14, which directions must
    // not pick up.
    for (int column = 0; column < 3; ++column)
    {
        for (int row = 0; row < 3; ++row)
            directions.Get(row, column) = matrix[column * 4 + row];
    }
    if ((transformFlags & kMeshTransformNormalize) != 0)
        directions.InvertTranspose();
    const float* n = directions.GetPtr();
    // An added normal is the mesh's (0, 0, 1) after the direction matrix, its third column; an
    // added tangent is (1, 0, 0) after the mesh matrix, with w set to 1. Both are the same for
    // every vertex, so they are worked out once.
    const float addedNormal[3] = {n[6], n[7], n[8]};
    const float addedTangent[4] = {matrix[0], matrix[1], matrix[2], 1.0f};
    const uint8_t addedColor[4] = {255, 255, 255, 255};
    const uint8_t addedTexCoord[8] = {};

    for (uint32_t vertex = firstVertex; vertex < firstVertex + vertexCount; ++vertex)
    {
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
        {
            if ((channelMask & (1u << channel)) == 0)
                continue;
            if ((plan.addedChannels & (1u << channel)) != 0)
            {
                const int bytes = AddedChannelBytes(channel);
                // The tangent can be the last case because FlaggedChannels yields no channels but
                // these four.
                const void* constant = channel == kChannelNormal ? static_cast<const void*>(addedNormal)
                    : channel == kChannelColor                   ? static_cast<const void*>(addedColor)
                    : channel == kChannelTexCoord0               ? static_cast<const void*>(addedTexCoord)
                                                                 : static_cast<const void*>(addedTangent);
                std::memcpy(destination, constant, size_t(bytes));
                destination += bytes;
                continue;
            }
            const uint8_t* in = ChannelAt(source, channel, vertex);
            const int bytes = source.ChannelBytes(channel);
            if (channel == kChannelPosition)
            {
                // Position is read and written as exactly three floats. A matrix that only moves
                // by (5, 0, 0) turns (1, 2, 3) into (6, 2, 3).
                float p[3];
                std::memcpy(p, in, 12);
                float out[3];
                for (int i = 0; i < 3; ++i)
                    out[i] = matrix[i] * p[0] + matrix[4 + i] * p[1] + matrix[8 + i] * p[2] + matrix[12 + i];
                std::memcpy(destination, out, 12);
            }
            else if (channel == kChannelNormal || channel == kChannelTangent)
            {
                // Read as floats, at most four of them. A tangent's fourth component passes
                // through unchanged; for a three-float normal it is never written, as the copy
                // back uses the channel's own size.
                float d[4] = {};
                std::memcpy(d, in, size_t(bytes));
                float out[4];
                TransformDirection(n, d, out);
                out[3] = d[3];
                std::memcpy(destination, out, size_t(bytes));
            }
            else
                std::memcpy(destination, in, size_t(bytes));
            // The destination advances by channel sizes alone, so vertices follow each other
            // without padding.
            destination += bytes;
        }
    }
}

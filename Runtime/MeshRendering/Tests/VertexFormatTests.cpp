/*
 * Pins down how mesh vertices are laid out in memory and how those layouts become vertex
 * declarations. A channel mask, where bit n stands for channel n, and a table of format pairs give
 * offsets, strides and streams; VertexData holds a block in such a layout and converts it when
 * Resize changes the channels or formats. MeshVertexFormatManager hands out one format per layout,
 * and that format caches its declarations. Tests that alter the graphics caps must put them back,
 * since GetGraphicsCaps returns shared state.
 */
#include "Runtime/Cameras/Effects/EffectVertex.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/MeshRendering/MeshVertexFormat.h"
#include "Runtime/MeshRendering/Tests/MeshRenderingTestSupport.h"
#include "Runtime/MeshRendering/VertexData.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
class VertexFormatTest : public MeshRenderingTest
{
};

// A mask with the stride it must give. An empty offset list checks the stride alone.
struct LayoutCase
{
    uint32_t mask;
    uint32_t stride;
    std::vector<std::pair<int, int>> offsets; // channel, offset
};

// Copies the values as one run of bytes from the channel at vertex 0 and does not step by the
// stride. In an interleaved layout a longer list therefore runs on into the channels and vertices
// that follow, and the caller has to arrange its values for that.
template<class T> void WriteValues(VertexData& data, int channel, std::initializer_list<T> values)
{
    VertexData::Iterator it = data.GetChannelIterator(channel, 0);
    ASSERT_NE(it.pointer, nullptr);
    std::memcpy(it.pointer, std::data(values), values.size() * sizeof(T));
}

// Steps to the vertex by the stride, then to the component by the size of T, so T must be the
// stored component type. The channel has to be present, because the pointer is used unchecked.
template<class T> T ReadValue(const VertexData& data, int channel, uint32_t vertex, int component)
{
    VertexData::Iterator it = data.GetChannelIterator(channel, vertex);
    T value;
    std::memcpy(&value, it.pointer + component * sizeof(T), sizeof(T));
    return value;
}

// The default table with one channel's pair changed.
struct FormatTable
{
    ChannelFormatTable table;
    // Lets the result be passed straight to a parameter that takes a table. The temporary lives
    // until the end of the full expression, which covers the call.
    operator const ChannelFormatTable&() const { return table; }
};
FormatTable WithFormat(int channel, uint8_t format, uint8_t dimension)
{
    FormatTable result;
    std::memcpy(result.table, kDefaultChannelFormats, sizeof(result.table));
    result.table[channel] = ChannelFormat {format, dimension};
    return result;
}
} // namespace

TEST_F(VertexFormatTest, DefaultPackingGivesTheStridesGeometryRelysOn)
{
    // The default sizes are 12 bytes each for channels 0 and 1, 4 for channel 2, 8 each for
    // channels 3 to 6 and 16 for channel 7. Mask 0x0D is channels 0, 2 and 3: 12 + 4 + 8 = 24.
    const LayoutCase cases[] = {
        {0x0D, 24, {{0, 0}, {2, 12}, {3, 16}}},
        {0x8F, 52, {{0, 0}, {1, 12}, {2, 24}, {3, 28}, {7, 36}}},
        {0xFF, 76, {}},
        {0x0B, 32, {{0, 0}, {1, 12}, {3, 24}}},
        {0x00, 0, {}},
    };
    for (const LayoutCase& c : cases)
    {
        ChannelInfo channels[kShaderChannelCount] = {};
        EXPECT_EQ(BuildDefaultVertexChannels(c.mask, kDefaultChannelFormats, channels), c.stride) << c.mask;
        EXPECT_EQ(CalculateVertexStride(c.mask, kDefaultChannelFormats), c.stride) << c.mask;
        for (const auto& [channel, offset] : c.offsets)
        {
            EXPECT_EQ(channels[channel].offset, offset) << c.mask << " channel " << channel;
            EXPECT_EQ(channels[channel].stream, 0);
        }
    }
    ChannelInfo channels[kShaderChannelCount] = {};
    // Mask 0x19 is channels 0, 3 and 4. With channel 4 widened to four floats the stride is 12 + 8
    // + 16 = 36.
    EXPECT_EQ(BuildDefaultVertexChannels(0x19, WithFormat(4, kVertexFormatFloat, 4), channels), 36u);
    EXPECT_EQ(channels[3].offset, 12);
    EXPECT_EQ(channels[4].offset, 20);
}

TEST_F(VertexFormatTest, StreamsStartOn16ByteBoundariesInChannelOrder)
{
    VertexData single;
    single.Resize(3, 0x0B, 0, kVertexStreamsDefault, kDefaultChannelFormats);
    EXPECT_EQ(single.GetChannel(0).offset, 0);
    EXPECT_EQ(single.GetChannel(1).offset, 12);
    EXPECT_EQ(single.GetChannel(3).offset, 24);
    EXPECT_EQ(single.GetStream(0).stride, 32);
    // The second argument adds channels to those already there. Channel 2 slots in by number, at
    // 24, and pushes channel 3 on to 28.
    single.Resize(3, 0x04, 0, kVertexStreamsDefault, kDefaultChannelFormats);
    EXPECT_EQ(single.GetChannel(2).offset, 24);
    EXPECT_EQ(single.GetChannel(3).offset, 28);
    EXPECT_EQ(single.GetStream(0).stride, 36);

    VertexData split;
    split.Resize(5, 0x8B, 0, kVertexStreamsSkinnedMesh, kDefaultChannelFormats);
    // Channels 0, 1 and 7 share stream 0, 12 + 12 + 16 = 40 bytes, and channel 3 goes to stream 1.
    EXPECT_EQ(split.GetStream(0).stride, 40);
    EXPECT_EQ(split.GetStream(1).offset, 208u) << "5 x 40 rounded up to 16";
    EXPECT_EQ(split.GetChannel(3).stream, 1);
}

TEST_F(VertexFormatTest, ResizingKeepsSurvivorsAndZeroesTheRest)
{
    VertexData data;
    data.Resize(2, 0x09, 0, kVertexStreamsDefault, kDefaultChannelFormats);
    // The stride is 20 bytes, or five floats: three of position, two of channel 3, then the
    // position of vertex 1. The two zeros land on channel 3 of vertex 0, so its real values have
    // to be written afterwards.
    WriteValues<float>(data, 0, {1, 2, 3, 0, 0, 4, 5, 6});
    WriteValues<float>(data, 3, {7, 8});
    // Empty add and remove masks keep the channels and change the vertex count alone.
    data.Resize(4, 0, 0, kVertexStreamsDefault, kDefaultChannelFormats);
    EXPECT_EQ(ReadValue<float>(data, 0, 1, 2), 6.0f) << "same layout: old vertices kept";
    EXPECT_EQ(ReadValue<float>(data, 0, 3, 0), 0.0f) << "new vertices zero";

    data.Resize(4, 0x04, 0, kVertexStreamsDefault, kDefaultChannelFormats);
    EXPECT_EQ(ReadValue<float>(data, 3, 0, 1), 8.0f) << "a channel added moves the others, converted in place";
    // The third argument removes channels. Taking one out loses its values, so adding it back
    // starts from zero.
    data.Resize(4, 0, 0x08, kVertexStreamsDefault, kDefaultChannelFormats);
    data.Resize(4, 0x08, 0, kVertexStreamsDefault, kDefaultChannelFormats);
    EXPECT_EQ(ReadValue<float>(data, 3, 0, 1), 0.0f) << "removed and added back: zero";

    data.Resize(0, 0, 0, kVertexStreamsDefault, kDefaultChannelFormats);
    EXPECT_EQ(data.GetData(), nullptr);
    // The channels outlive the block: no mask is given here, yet channel 0 can be read again.
    data.Resize(2, 0, 0, kVertexStreamsDefault, kDefaultChannelFormats);
    EXPECT_EQ(ReadValue<float>(data, 0, 1, 0), 0.0f);
}

// Emptied, the data keeps its block and is filled again in it; nothing of the old vertices
// shows, in the same layout or in the layout of another (the skinned streams here).
TEST_F(VertexFormatTest, EmptiedDataRefillsItsOwnBlockWithZeroedVertices)
{
    VertexData data;
    data.Resize(3, 0x09, 0, kVertexStreamsDefault, kDefaultChannelFormats);
    // Nine floats at five per vertex fill vertex 0 and reach into vertex 1, whose x becomes 6. The
    // reads below would find that 6 and the 3 in z of vertex 0 if the refill did not clear them.
    WriteValues<float>(data, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    const uint8_t* block = data.GetData();
    data.Empty(kVertexStreamsDefault, kDefaultChannelFormats);
    EXPECT_EQ(data.GetVertexCount(), 0u);
    EXPECT_EQ(data.GetChannelMask(), 0x09u);
    data.Resize(2, 0, 0, kVertexStreamsDefault, kDefaultChannelFormats);
    EXPECT_EQ(data.GetData(), block) << "refilled in place";
    EXPECT_EQ(ReadValue<float>(data, 0, 1, 0), 0.0f) << "an old vertex does not show through";
    EXPECT_EQ(ReadValue<float>(data, 0, 0, 2), 0.0f);

    VertexData skinned;
    skinned.Resize(2, 0x8B, 0, kVertexStreamsSkinnedMesh, kDefaultChannelFormats);
    WriteValues<float>(data, 0, {1, 2, 3, 4, 5, 6});
    data.EmptyInLayoutOf(skinned);
    EXPECT_EQ(data.GetChannelMask(), 0x8Bu);
    // One vertex needs 40 bytes in stream 0, rounded up to 48, and 8 in stream 1. That makes 56,
    // within the 3 x 20 = 60 the block was first made for.
    data.Resize(1, 0, 0, kVertexStreamsSkinnedMesh, kDefaultChannelFormats);
    EXPECT_EQ(data.GetData(), block) << "a smaller need in another layout fits the block too";
    EXPECT_EQ(ReadValue<float>(data, 0, 0, 0), 0.0f);
    EXPECT_EQ(ReadValue<float>(data, 3, 0, 1), 0.0f);
}

TEST_F(VertexFormatTest, ConversionsFollowTheFormatRules)
{
    // A float colour into bytes, a 3-float position into 4 floats.
    VertexData data;
    data.Resize(3, 0x05, 0, kVertexStreamsDefault, WithFormat(2, kVertexFormatFloat, 4));
    WriteValues<float>(data, 2, {1.0f, 0.5f, -3.0f, 2.0f});
    WriteValues<float>(data, 0, {1, 2, 3});
    // Channel 0 is already there, so naming it again with another pair converts it instead of
    // adding it.
    data.Resize(3, 0x01, 0, kVertexStreamsDefault, WithFormat(0, kVertexFormatFloat, 4));
    EXPECT_EQ(ReadValue<float>(data, 0, 0, 2), 3.0f);
    EXPECT_EQ(ReadValue<float>(data, 0, 0, 3), 1.0f) << "a position's added w is 1";
    data.Resize(3, 0x04, 0, kVertexStreamsDefault, kDefaultChannelFormats);
    const uint8_t* colour = data.GetChannelIterator(2, 0).pointer;
    EXPECT_EQ(colour[0], 255);
    // 0.5 x 255 = 127.5 rounds up to 128. The -3 and the 2 are held to the range 0 to 1 and become
    // 0 and 255.
    EXPECT_EQ(colour[1], 128);
    EXPECT_EQ(colour[2], 0);
    EXPECT_EQ(colour[3], 255);

    VertexData signedBytes;
    signedBytes.Resize(1, 0x02, 0, kVertexStreamsDefault, WithFormat(1, kVertexFormatFloat, 3));
    WriteValues<float>(signedBytes, 1, {1.0f, -1.0f, 2.0f});
    signedBytes.Resize(1, 0x02, 0, kVertexStreamsDefault, WithFormat(1, kVertexFormatSNorm8, 4));
    const int8_t* normal = reinterpret_cast<const int8_t*>(signedBytes.GetChannelIterator(1, 0).pointer);
    EXPECT_EQ(normal[0], 127);
    // -1 maps to -127, not -128, so the range is the same on both sides of 0; the 2 is held at 1
    // and gives 127.
    EXPECT_EQ(normal[1], -127);
    EXPECT_EQ(normal[2], 127);
    EXPECT_EQ(normal[3], 0) << "a normal's added component is 0";

    VertexData halves;
    halves.Resize(1, 0x08, 0, kVertexStreamsDefault, WithFormat(3, kVertexFormatFloat16, 4));
    // In half precision these are 1, infinity, the smallest subnormal (2 to the power -24) and
    // negative zero.
    WriteValues<uint16_t>(halves, 3, {0x3C00, 0x7C00, 0x0001, 0x8000});
    halves.Resize(1, 0x08, 0, kVertexStreamsDefault, WithFormat(3, kVertexFormatFloat, 4));
    EXPECT_EQ(ReadValue<float>(halves, 3, 0, 0), 1.0f);
    EXPECT_EQ(ReadValue<float>(halves, 3, 0, 1), std::numeric_limits<float>::infinity());
    EXPECT_EQ(ReadValue<float>(halves, 3, 0, 2), std::ldexp(1.0f, -24));
    // Negative zero compares equal to zero, so the sign bit has to be tested itself.
    EXPECT_TRUE(std::signbit(ReadValue<float>(halves, 3, 0, 3)));
}

TEST_F(VertexFormatTest, AnUnsupportedPairIsReportedAndLeavesTheChannel)
{
    VertexData data;
    data.Resize(2, 0x08, 0, kVertexStreamsDefault, WithFormat(3, kVertexFormatUNorm8, 4));
    WriteValues<uint8_t>(data, 3, {10, 20, 30, 40, 50, 60, 70, 80});
    data.Resize(2, 0x08, 0, kVertexStreamsDefault, WithFormat(3, kVertexFormatSNorm8, 4));
    // One message for the channel, although two vertices were to be converted.
    EXPECT_EQ(CountLogged("Unsupported conversion of vertex formats"), 1);
    // The first byte of vertex 1 was 50. The old bytes are not carried over unconverted, where
    // they would be read in the wrong format.
    EXPECT_EQ(data.GetChannelIterator(3, 1).pointer[0], 0) << "left as the fresh block had it";
}

TEST_F(VertexFormatTest, IteratorsOfAbsentChannelsAreEmpty)
{
    VertexData data;
    data.Resize(2, 0x01, 0, kVertexStreamsDefault, kDefaultChannelFormats);
    EXPECT_EQ(data.GetChannelIterator(1, 0).pointer, nullptr);
    // A channel number below 0 is answered like an absent channel.
    EXPECT_EQ(data.GetChannelIterator(-1, 0).pointer, nullptr);
    EXPECT_EQ(data.GetChannelIterator(0, 1).stride, 12u);
    VertexData copy(data, 0x01);
    EXPECT_EQ(copy.GetDataSize(), data.GetDataSize());
}

TEST_F(VertexFormatTest, FormatsAreSharedPerLayoutAndDeclarationsPerRequest)
{
    MeshVertexFormatManager manager;
    ChannelInfo a[kShaderChannelCount] = {};
    ChannelInfo b[kShaderChannelCount] = {};
    BuildDefaultVertexChannels(0x0D, kDefaultChannelFormats, a);
    BuildDefaultVertexChannels(0x0B, kDefaultChannelFormats, b);
    MeshVertexFormat* first = manager.GetMeshVertexFormat(a);
    EXPECT_EQ(manager.GetMeshVertexFormat(a), first);
    // IDs count up from 1 in the order in which layouts are first asked for, and asking again uses
    // up none.
    EXPECT_EQ(first->GetID(), 1);
    EXPECT_EQ(manager.GetMeshVertexFormat(b)->GetID(), 2);

    // The normal the layout lacks is dropped under the default required mask (colour).
    VertexDeclaration* withNormal = first->GetVertexDeclaration(0x0F);
    // The request 0x0F shrinks to the 0x0D the layout has before the cache is searched, so both
    // calls find the same entry.
    EXPECT_EQ(withNormal, first->GetVertexDeclaration(0x0D));
    EXPECT_EQ(first->GetCachedDeclarationCount(), 1u);

    // uv1 reads uv0's data.
    auto* uv1 = static_cast<RecordingGfxDevice::RecordingDeclaration*>(first->GetVertexDeclaration(0x19));
    // The layout has no channel 4, so the declaration points it at channel 3: offset 12 + 4 = 16,
    // two components.
    EXPECT_EQ(uv1->layout.channels[4].offset, 16);
    EXPECT_EQ(uv1->layout.channels[4].dimension, 2);

    // Under a device that requires the normal it comes from a kind-1 default stream after ours.
    GraphicsCaps& caps = GetGraphicsCaps();
    const uint32_t saved = caps.fallbackVertexChannels;
    // Bits 1, 2 and 7. The request for 0x0F was answered above without the normal, and under this
    // mask it must not get that cached answer.
    caps.fallbackVertexChannels = 0x86;
    auto* metal = static_cast<RecordingGfxDevice::RecordingDeclaration*>(first->GetVertexDeclaration(0x0F));
    // Put back at once, so that the declarations requested below are built under the usual mask
    // again.
    caps.fallbackVertexChannels = saved;
    EXPECT_EQ(metal->layout.channels[1].stream, 1);
    EXPECT_EQ(metal->layout.channels[1].offset, 0);
    EXPECT_EQ(metal->layout.channels[1].format, kVertexFormatUNorm8);
    EXPECT_EQ(metal->layout.channels[1].dimension, 4);

    MeshVertexFormat* extra = manager.GetMeshVertexFormat(b);
    // A second format given as a source is part of the cache key: the same mask with and without
    // it gives two declarations.
    EXPECT_NE(first->GetVertexDeclaration(0x09, extra), first->GetVertexDeclaration(0x09));
}

TEST_F(VertexFormatTest, AFifthStreamIsRefused)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    const uint32_t saved = caps.fallbackVertexChannels;
    caps.fallbackVertexChannels = 0x86;
    MeshBuffers buffers;
    buffers.streamCount = 3;
    // This call needs two more streams, which would make five. The refusal comes before anything
    // is appended, so the count stays at 3 and does not stop at 4.
    EXPECT_FALSE(AddDefaultVertexStreams(Device(), buffers, 4, 0x86, 0x01));
    EXPECT_EQ(buffers.streamCount, 3) << "nothing appended";
    EXPECT_EQ(CountLogged("more than four vertex streams"), 1);
    buffers.streamCount = 2;
    EXPECT_TRUE(AddDefaultVertexStreams(Device(), buffers, 4, 0x86, 0x01));
    EXPECT_EQ(buffers.streamCount, 4);
    // The added streams follow the two already there, so the first of them is at index 2.
    EXPECT_EQ(buffers.streams[2].stride, 8u);
    caps.fallbackVertexChannels = saved;
}

// Halos and flares draw with the cached mesh format of their channels once the mesh layer is
// registered: the same declaration, 24-byte vertices of position, colour and one coordinate.
TEST_F(VertexFormatTest, EffectVerticesTakeTheMeshFormatOfTheirChannels)
{
    VertexDeclaration* declaration = GetEffectVertexDeclaration(*GetGfxDevice());
    ASSERT_NE(declaration, nullptr);
    LazyMeshVertexFormat format {kEffectVertexChannels};
    ASSERT_NE(format.Get(), nullptr);
    // The same pointer, not just an equal layout: the effect code and the mesh layer share one
    // cache entry.
    EXPECT_EQ(declaration, format.Get()->GetVertexDeclaration(kEffectVertexChannels));
    EXPECT_EQ(format.Get()->GetAvailableChannels(), kEffectVertexChannels);
    // The position takes 12 bytes and the colour 4, so the coordinate starts at 16 and its 8 bytes
    // end the vertex at 24.
    EXPECT_EQ(format.Get()->GetChannels()[2].offset, 12);
    EXPECT_EQ(format.Get()->GetChannels()[3].offset, 16);
    // The format's cache answers, not a device's own declaration of the layout.
    RecordingGfxDevice other(8);
    EXPECT_EQ(GetEffectVertexDeclaration(other), declaration);
}

/*
 * Stores a mesh's vertex channels interleaved in up to four streams inside one memory block.
 * LayOutStreams computes masks, offsets, strides and sizes but does not touch the bytes; its
 * callers then allocate, move or drop the block to match. m_DataSize is the size in use,
 * m_BlockSize the room available for reuse, and m_OwnsData tells whether the block is freed here
 * or borrowed. A channel with dimension 0 is absent. ApplyStoredChannels rebuilds a layout from
 * stored records, and ReplaceData then supplies a block of a given size.
 */
#include "Runtime/MeshRendering/VertexData.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <algorithm>
#include <cstring>
#include <utility>

// Each entry is the mask of the channels that go into that stream. The default puts all eight in
// stream 0.
const VertexStreamsLayout kVertexStreamsDefault = {0xFF, 0, 0, 0};
// Channels 0, 1 and 7 go into stream 0 and channels 2 to 6 into stream 1. The masks do not
// overlap, and together they cover all eight.
const VertexStreamsLayout kVertexStreamsSkinnedMesh = {0x83, 0x7C, 0, 0};

namespace
{
// Extra zeroed bytes behind the vertices. Neither m_DataSize nor m_BlockSize counts them, so
// allocations and clears have to add them.
constexpr size_t kVertexDataPadding = 16;
constexpr size_t kVertexDataAlignment = 32;

// 36 becomes 48, and 48 stays 48.
uint32_t RoundUpTo16(uint32_t value)
{
    return (value + 15u) & ~15u;
}
} // namespace

// The block comes back zeroed, padding included. A size of 0 still yields a block that must be
// freed.
uint8_t* AllocateVertexData(size_t size)
{
    void* block = MallocLabeled(size + kVertexDataPadding, kVertexDataAlignment, kMemVertexData, 0, __FILE__, __LINE__);
    std::memset(block, 0, size + kVertexDataPadding);
    return static_cast<uint8_t*>(block);
}

void FreeVertexData(uint8_t* data)
{
    if (data != nullptr)
        FreeLabeled(data, kMemVertexData);
}

VertexData::VertexData(const VertexData& source)
    : VertexData(source, source.m_CurrentChannels)
{
}

// Copies the requested channels that the source has, in the source's streams and formats. A source
// without data gives a layout without a block.
VertexData::VertexData(const VertexData& source, uint32_t channels)
{
    VertexStreamsLayout streams;
    source.GetStreamChannelMasks(streams);
    ChannelFormatTable formats;
    source.GetChannelFormats(formats);
    LayOutStreams(source.m_VertexCount, channels & source.m_CurrentChannels, 0, streams, formats);
    if (source.m_Data == nullptr)
        return;
    m_Data = AllocateVertexData(m_DataSize);
    m_BlockSize = m_DataSize;
    if (m_DataSize == source.m_DataSize)
        std::memcpy(m_Data, source.m_Data, m_DataSize);
    else
    {
        // Here the channels may sit at other offsets and strides than in the source, so they are
        // copied one by one through a view of each layout.
        uint32_t fromOffsets[kMaxVertexStreams], toOffsets[kMaxVertexStreams];
        uint8_t fromStrides[kMaxVertexStreams], toStrides[kMaxVertexStreams];
        CopyVertexChannels(m_VertexCount, m_CurrentChannels, source.GetLayoutView(fromOffsets, fromStrides),
            source.m_Data, GetLayoutView(toOffsets, toStrides), m_Data);
    }
}

// Takes over the layout and the sizes but no vertices, so m_DataSize describes a block this object
// does not have.
VertexData::VertexData(const VertexData& source, LayoutOnly)
    : m_VertexSize(source.m_VertexSize)
    , m_CurrentChannels(source.m_CurrentChannels)
    , m_VertexCount(source.m_VertexCount)
    , m_DataSize(source.m_DataSize)
{
    std::memcpy(m_Channels, source.m_Channels, sizeof(m_Channels));
    std::copy(source.m_Streams, source.m_Streams + kMaxVertexStreams, m_Streams);
}

VertexData::~VertexData()
{
    Deallocate();
}

void VertexData::Deallocate()
{
    // Borrowed memory is merely forgotten. The flag then returns to true, so the next block
    // allocated here is freed. The layout and the vertex count are left as they are.
    if (m_OwnsData)
        FreeVertexData(m_Data);
    m_Data = nullptr;
    m_BlockSize = 0;
    m_OwnsData = true;
}

// Drops the vertices but keeps the current channels and their formats. An owned block is kept for
// Resize to reuse, while a borrowed one is let go so that it cannot be written later.
void VertexData::Empty(const VertexStreamsLayout& streams, const ChannelFormatTable& formats)
{
    LayOutStreams(0, 0, 0, streams, formats);
    if (!m_OwnsData)
        Deallocate();
}

void VertexData::EmptyInLayoutOf(const VertexData& source)
{
    VertexStreamsLayout streams;
    source.GetStreamChannelMasks(streams);
    ChannelFormatTable formats;
    source.GetChannelFormats(formats);
    // Adds the source's channels in its formats and removes the rest, so an earlier layout leaves
    // no trace.
    LayOutStreams(0, source.m_CurrentChannels, ~source.m_CurrentChannels, streams, formats);
    if (!m_OwnsData)
        Deallocate();
}

// Fills the caller's arrays, which must hold kMaxVertexStreams entries, and bundles them with the
// channel table.
VertexLayoutView VertexData::GetLayoutView(uint32_t* offsets, uint8_t* strides) const
{
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
    {
        offsets[stream] = m_Streams[stream].offset;
        strides[stream] = m_Streams[stream].stride;
    }
    return VertexLayoutView {m_Channels, offsets, strides};
}

// Computes the layout alone and leaves m_Data as it is, so the caller must bring the block into
// line afterwards. Channels that no stream mask names are dropped.
void VertexData::LayOutStreams(uint32_t vertexCount, uint32_t addChannels, uint32_t removeChannels,
    const VertexStreamsLayout& streams, const ChannelFormatTable& formats)
{
    const uint32_t old = m_CurrentChannels;
    m_CurrentChannels = 0;
    m_VertexSize = 0;
    m_DataSize = 0;
    m_VertexCount = vertexCount;
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
    {
        StreamInfo& info = m_Streams[stream];
        // Adding wins over removing: a channel in both masks stays.
        info.channelMask = (addChannels | (old & ~removeChannels)) & streams[stream];
        info.offset = 0;
        info.stride = 0;
        if (info.channelMask == 0)
            continue;
        m_CurrentChannels |= info.channelMask;
        uint32_t stride = 0;
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
        {
            if ((info.channelMask & (1u << channel)) == 0)
                continue;
            ChannelInfo& channelInfo = m_Channels[channel];
            channelInfo.stream = uint8_t(stream);
            // Offsets and strides are stored in a byte, so one vertex of a stream has to stay
            // below 256 bytes.
            channelInfo.offset = uint8_t(stride);
            // Added channels take the format from the table, while those already present keep
            // their own.
            if ((addChannels & (1u << channel)) != 0)
            {
                channelInfo.format = formats[channel].format;
                channelInfo.dimension = formats[channel].dimension;
            }
            stride += uint32_t(GetVertexFormatSize(channelInfo.format)) * channelInfo.dimension;
        }
        // Streams start on multiples of 16: three vertices of 12 bytes end at 36, so the next
        // stream starts at 48.
        info.offset = RoundUpTo16(m_DataSize);
        info.stride = uint8_t(stride);
        m_DataSize = info.offset + vertexCount * stride;
        m_VertexSize += stride;
    }
    // Resets stale entries, so that dimension 0 marks an absent channel and Resize can compare the
    // whole table.
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if ((m_CurrentChannels & (1u << channel)) == 0)
            m_Channels[channel] = ChannelInfo();
    }
}

// Changes count and channels while keeping what survives. It reuses the block, reallocates it or
// copies into a new one, whichever is the first that fits. On return a nonzero count has an owned
// block, and added vertices and channels read as zero.
void VertexData::Resize(uint32_t vertexCount, uint32_t addChannels, uint32_t removeChannels,
    const VertexStreamsLayout& streams, const ChannelFormatTable& formats)
{
    // LayOutStreams overwrites these members, but the old values are still needed to find the
    // surviving vertices.
    ChannelInfo oldChannels[kShaderChannelCount];
    StreamInfo oldStreams[kMaxVertexStreams];
    std::memcpy(oldChannels, m_Channels, sizeof(oldChannels));
    std::copy(m_Streams, m_Streams + kMaxVertexStreams, oldStreams);
    const uint32_t oldMask = m_CurrentChannels;
    const uint32_t oldCount = m_VertexCount;
    const uint32_t oldSize = m_DataSize;
    uint8_t* oldData = m_Data;
    const bool ownedOld = m_OwnsData;

    LayOutStreams(vertexCount, addChannels, removeChannels, streams, formats);
    // The new layout stays, but the block is released, unlike in Empty.
    if (vertexCount == 0)
    {
        Deallocate();
        return;
    }
    // Stream offsets count too. With a first stream of stride 12, going from 3 to 5 vertices moves
    // the second stream from 48 to 64, so its bytes cannot stay in place.
    const bool sameLayout = std::memcmp(oldChannels, m_Channels, sizeof(oldChannels)) == 0
        && std::equal(oldStreams, oldStreams + kMaxVertexStreams, m_Streams);
    // A block kept from an emptied layout, or one of the same layout, that is large enough is
    // written in place; what no vertex survives in reads as zero.
    if (oldData != nullptr && ownedOld && (sameLayout || oldCount == 0) && m_DataSize <= m_BlockSize)
    {
        // Growing from 36 to 60 bytes clears the 40 bytes from 36 to 76, padding included. An
        // emptied layout has nothing to keep and is cleared from the start.
        const uint32_t kept = sameLayout ? oldSize : 0;
        // When shrinking by more than the padding, the unsigned difference would wrap to a huge
        // length.
        if (m_DataSize + kVertexDataPadding > kept)
            std::memset(m_Data + kept, 0, m_DataSize + kVertexDataPadding - kept);
        return;
    }
    // With an unchanged layout the old bytes are a valid start of the new block, so reallocation
    // keeps them. Borrowed memory must not be reallocated here.
    if (oldData != nullptr && sameLayout && ownedOld)
    {
        m_Data = static_cast<uint8_t*>(ReallocLabeled(
            oldData, m_DataSize + kVertexDataPadding, kVertexDataAlignment, kMemVertexData, 0, __FILE__, __LINE__));
        m_BlockSize = m_DataSize;
        if (m_DataSize + kVertexDataPadding > oldSize)
            std::memset(m_Data + oldSize, 0, m_DataSize + kVertexDataPadding - oldSize);
        return;
    }
    m_Data = AllocateVertexData(m_DataSize);
    m_BlockSize = m_DataSize;
    m_OwnsData = true;
    if (oldData != nullptr)
    {
        uint32_t fromOffsets[kMaxVertexStreams], toOffsets[kMaxVertexStreams];
        uint8_t fromStrides[kMaxVertexStreams], toStrides[kMaxVertexStreams];
        for (int stream = 0; stream < kMaxVertexStreams; ++stream)
        {
            fromOffsets[stream] = oldStreams[stream].offset;
            fromStrides[stream] = oldStreams[stream].stride;
        }
        // Copies the channels found in both layouts, for the vertices found in both. The new block
        // is already zeroed, so whatever is not copied reads as zero.
        CopyVertexChannels(std::min(oldCount, vertexCount), oldMask & m_CurrentChannels,
            VertexLayoutView {oldChannels, fromOffsets, fromStrides}, oldData, GetLayoutView(toOffsets, toStrides),
            m_Data);
        // Freed after the copy that reads it. A borrowed block stays with its owner.
        if (ownedOld)
            FreeVertexData(oldData);
    }
}

// The pointer and its ownership flag move together, so a block is neither freed twice nor lost. No
// vertex data is copied.
void VertexData::Swap(VertexData& other)
{
    std::swap(m_Channels, other.m_Channels);
    std::swap(m_Streams, other.m_Streams);
    std::swap(m_VertexSize, other.m_VertexSize);
    std::swap(m_Data, other.m_Data);
    std::swap(m_CurrentChannels, other.m_CurrentChannels);
    std::swap(m_VertexCount, other.m_VertexCount);
    std::swap(m_DataSize, other.m_DataSize);
    std::swap(m_BlockSize, other.m_BlockSize);
    std::swap(m_OwnsData, other.m_OwnsData);
}

// Reverses the byte order of each float and half-float component in place; running it twice
// restores the data. Other formats are skipped.
void VertexData::SwapComponentBytes()
{
    if (m_Data == nullptr)
        return;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        const ChannelInfo& info = m_Channels[channel];
        const int size = GetVertexFormatSize(info.format);
        if (info.dimension == 0 || (info.format != kVertexFormatFloat && info.format != kVertexFormatFloat16))
            continue;
        const StreamInfo& stream = m_Streams[info.stream];
        for (uint32_t vertex = 0; vertex < m_VertexCount; ++vertex)
        {
            uint8_t* value = m_Data + stream.offset + vertex * stream.stride + info.offset;
            for (int component = 0; component < info.dimension; ++component, value += size)
                std::reverse(value, value + size);
        }
    }
}

// Covers the requested channels that exist, and the range is cut off at the vertex count. It fills
// whole bytes, so a UNorm8 color becomes 255 in each component and the other channels become 0.
void VertexData::FillChannelDefaults(uint32_t firstVertex, uint32_t vertexCount, uint32_t channels)
{
    if (m_Data == nullptr)
        return;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        const ChannelInfo& info = m_Channels[channel];
        if ((channels & (1u << channel)) == 0 || info.dimension == 0)
            continue;
        const StreamInfo& stream = m_Streams[info.stream];
        const size_t bytes = size_t(GetVertexFormatSize(info.format)) * info.dimension;
        const int fill = channel == kShaderChannelColor ? 0xFF : 0;
        for (uint32_t vertex = firstVertex; vertex < firstVertex + vertexCount && vertex < m_VertexCount; ++vertex)
            std::memset(m_Data + stream.offset + vertex * stream.stride + info.offset, fill, bytes);
    }
}

// Describes memory of the caller's as one tightly packed channel, without copying it. That memory
// must outlive its use here, and the first Resize to a nonzero count moves the vertices into an
// owned block.
void VertexData::InitSingleChannel(void* data, uint32_t vertexCount, int channel, ChannelFormat format)
{
    Deallocate();
    for (ChannelInfo& info : m_Channels)
        info = ChannelInfo();
    for (StreamInfo& info : m_Streams)
        info = StreamInfo();
    const uint32_t stride = uint32_t(GetVertexFormatSize(format.format)) * format.dimension;
    m_Channels[channel] = ChannelInfo {0, 0, format.format, format.dimension};
    m_Streams[0] = StreamInfo {1u << channel, 0, uint8_t(stride)};
    m_CurrentChannels = 1u << channel;
    m_VertexCount = vertexCount;
    m_VertexSize = stride;
    m_DataSize = vertexCount * stride;
    m_Data = static_cast<uint8_t*>(data);
    // Set after Deallocate, which turns the flag back on.
    m_OwnsData = false;
}

// Gives an empty iterator for an unknown or absent channel or when there is no data. The vertex
// index is not checked. With stride 24 and channel offset 12, vertex 2 lies 60 bytes into its
// stream.
VertexData::Iterator VertexData::GetChannelIterator(int channel, uint32_t vertexIndex) const
{
    if (channel < 0 || channel >= kShaderChannelCount || m_Data == nullptr || m_Channels[channel].dimension == 0)
        return Iterator();
    const ChannelInfo& info = m_Channels[channel];
    const StreamInfo& stream = m_Streams[info.stream];
    return Iterator {m_Data + stream.offset + info.offset + size_t(vertexIndex) * stream.stride, stream.stride};
}

// Together with GetChannelFormats this yields the arguments with which LayOutStreams can repeat
// this layout elsewhere.
void VertexData::GetStreamChannelMasks(VertexStreamsLayout& out) const
{
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
        out[stream] = m_Streams[stream].channelMask;
}

void VertexData::GetChannelFormats(ChannelFormatTable& out) const
{
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        out[channel] = ChannelFormat {m_Channels[channel].format, m_Channels[channel].dimension};
}

// Rebuilds the layout from stored records, of which there may be none, 6 or kShaderChannelCount.
// It returns false when a record cannot be laid out. An unknown record count is logged and returns
// true with no channels. The vertex block is not touched.
bool VertexData::ApplyStoredChannels(
    const ChannelInfo* records, size_t recordCount, uint32_t storedChannels, uint32_t vertexCount)
{
    bool usable = true;
    if (recordCount == 0)
    {
        // The oldest layout kept the tangent in bit 5.
        storedChannels = (storedChannels & 0x1Fu) | ((storedChannels & 0x20u) != 0 ? 1u << kShaderChannelTangent : 0u);
        // With no records described stays 0, so the mask is laid out further down in the default
        // streams and formats.
        std::fill(m_Channels, m_Channels + kShaderChannelCount, ChannelInfo());
    }
    else if (recordCount == 6)
    {
        // The first five records map straight across and the sixth is the tangent, which now comes
        // after two more texture coordinates.
        std::copy(records, records + 5, m_Channels);
        m_Channels[kShaderChannelTexCoord2] = ChannelInfo();
        m_Channels[kShaderChannelTexCoord3] = ChannelInfo();
        m_Channels[kShaderChannelTangent] = records[5];
        // Such a color is four bytes whatever dimension its record holds. A dimension of 1 would
        // add one byte to the stride and shift the channels after it.
        if (m_Channels[kShaderChannelColor].format == kVertexFormatUNorm8)
            m_Channels[kShaderChannelColor].dimension = 4;
    }
    else if (recordCount == kShaderChannelCount)
        std::copy(records, records + kShaderChannelCount, m_Channels);
    else
    {
        // The bytes are still read; the mesh ends without channels.
        RADIR_LOG_ERROR("Unknown shader channel count");
        std::fill(m_Channels, m_Channels + kShaderChannelCount, ChannelInfo());
        storedChannels = 0;
    }

    uint32_t described = 0;
    VertexStreamsLayout streams = {};
    ChannelFormatTable formats;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        const ChannelInfo& info = m_Channels[channel];
        formats[channel] = {info.format, info.dimension};
        if (info.dimension == 0)
            continue;
        // A stream past the four, an unknown format or more than four components has no layout.
        if (info.stream >= kMaxVertexStreams || info.format > kVertexFormatSNorm8 || info.dimension > 4)
        {
            // One bad record rejects the whole layout. Skipping it here also keeps its stream
            // index from being used on the array below.
            usable = false;
            continue;
        }
        described |= 1u << channel;
        streams[info.stream] |= 1u << channel;
    }
    if (!usable)
    {
        std::fill(m_Channels, m_Channels + kShaderChannelCount, ChannelInfo());
        // With no old channels and none added, the result is an empty layout that still carries
        // the vertex count.
        m_CurrentChannels = 0;
        LayOutStreams(vertexCount, 0, 0xFFu, kVertexStreamsDefault, kDefaultChannelFormats);
        return false;
    }
    // Streams, formats and dimensions come from the records, but offsets are computed afresh by
    // packing the channels in index order.
    if (described != 0)
        LayOutStreams(vertexCount, described, ~described & 0xFFu, streams, formats);
    else
    {
        // Clears the old mask, so that the stored mask alone decides which channels exist.
        m_CurrentChannels = 0;
        LayOutStreams(vertexCount, storedChannels & 0xFFu, ~storedChannels & 0xFFu, kVertexStreamsDefault,
            kDefaultChannelFormats);
    }
    return true;
}

// Swaps the block for a zeroed one of the given size, and the old vertices are lost. The layout
// does not change, so the size may differ from what GetLayoutSize reports.
void VertexData::ReplaceData(uint32_t size)
{
    Deallocate();
    m_Data = AllocateVertexData(size);
    m_DataSize = size;
    m_BlockSize = size;
}

// The end of the furthest stream, without padding. Computed in 64 bits because 40 million vertices
// of 128 bytes need 5.12 billion bytes, more than 32 bits can hold.
uint64_t VertexData::GetLayoutSize() const
{
    uint64_t end = 0;
    for (const StreamInfo& stream : m_Streams)
    {
        if (stream.stride != 0)
            end = std::max(end, uint64_t(stream.offset) + uint64_t(m_VertexCount) * stream.stride);
    }
    return end;
}

// Goes further than Empty: the channels and the block are dropped too, and the object is left
// without a layout.
void VertexData::ClearLayout()
{
    Deallocate();
    std::fill(m_Channels, m_Channels + kShaderChannelCount, ChannelInfo());
    std::fill(m_Streams, m_Streams + kMaxVertexStreams, StreamInfo());
    m_CurrentChannels = 0;
    m_VertexCount = 0;
    m_VertexSize = 0;
    m_DataSize = 0;
}

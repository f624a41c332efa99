#pragma once

#include "Runtime/MeshRendering/VertexFormats.h"

#include <cstddef>
#include <cstdint>

constexpr int kMaxVertexStreams = 4;

// One interleaved stream of a vertex block: its channels, where its first vertex starts (a
// multiple of 16) and its bytes per vertex.
struct StreamInfo
{
    uint32_t channelMask = 0;
    uint32_t offset = 0;
    uint8_t stride = 0;

    bool operator==(const StreamInfo&) const = default;
};

// Which channels go to which stream.
using VertexStreamsLayout = uint32_t[kMaxVertexStreams];
extern const VertexStreamsLayout kVertexStreamsDefault; // every channel in stream 0
extern const VertexStreamsLayout kVertexStreamsSkinnedMesh; // position, normal, tangent | the rest

// Up to eight channels packed into up to four streams in one block of memory (label 14, 32-byte
// aligned, zero-filled, 16 spare bytes so vector code may read 16 bytes at a stream's last
// vertex). A channel is present exactly when its bit is in the current channels.
//
// Threads: written only while its owner is not shared; readers hold their own reference.
class VertexData
{
public:
    VertexData() = default;
    // Same channels, streams and count; the block is copied.
    VertexData(const VertexData& source);
    // A copy holding only `channels` (in the source's formats and stream layout).
    VertexData(const VertexData& source, uint32_t channels);
    // The source's channels, streams and count without its block: for a copy that is emptied at
    // once, so that the bytes it would drop are never copied.
    struct LayoutOnly
    {
    };
    VertexData(const VertexData& source, LayoutOnly);
    VertexData& operator=(const VertexData&) = delete;
    ~VertexData();

    // Recomputes channels and streams for the count; touches no data.
    void LayOutStreams(uint32_t vertexCount, uint32_t addChannels, uint32_t removeChannels,
        const VertexStreamsLayout& streams, const ChannelFormatTable& formats);
    // Changes the count and channels, keeping (and converting) what survives.
    void Resize(uint32_t vertexCount, uint32_t addChannels, uint32_t removeChannels,
        const VertexStreamsLayout& streams, const ChannelFormatTable& formats);
    void Deallocate();
    // Count 0 in the same channels; an owned block is kept, and a Resize that fits it writes
    // there (a mesh cleared to be filled again).
    void Empty(const VertexStreamsLayout& streams, const ChannelFormatTable& formats);
    // The channels, formats and streams of `source` at count 0, keeping this one's own block.
    void EmptyInLayoutOf(const VertexData& source);
    // The bytes of the owned block, padding excluded (0 without one).
    uint32_t GetBlockSize() const { return m_OwnsData ? m_BlockSize : 0; }
    void Swap(VertexData& other);
    void SwapComponentBytes();
    void FillChannelDefaults(uint32_t firstVertex, uint32_t vertexCount, uint32_t channels);
    // Describes a caller's array of one channel; the array is not owned.
    void InitSingleChannel(void* data, uint32_t vertexCount, int channel, ChannelFormat format);

    struct Iterator
    {
        uint8_t* pointer = nullptr;
        size_t stride = 1;
    };
    // {null, 1} for channel -1, no data or an absent channel.
    Iterator GetChannelIterator(int channel, uint32_t vertexIndex) const;

    void GetStreamChannelMasks(VertexStreamsLayout& out) const;
    void GetChannelFormats(ChannelFormatTable& out) const;
    const ChannelInfo& GetChannel(int channel) const { return m_Channels[channel]; }
    const ChannelInfo* GetChannels() const { return m_Channels; }
    const StreamInfo& GetStream(int stream) const { return m_Streams[stream]; }
    uint32_t GetChannelMask() const { return m_CurrentChannels; }
    bool HasChannel(int channel) const { return (m_CurrentChannels & (1u << channel)) != 0; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    uint32_t GetDataSize() const { return m_DataSize; }
    uint64_t GetVertexSize() const { return m_VertexSize; }
    uint8_t* GetData() const { return m_Data; }
    VertexLayoutView GetLayoutView(uint32_t* offsets, uint8_t* strides) const;

    // ---- Stored form ("VertexData"): the channel set, the count, eight channel records and the
    // vertex bytes. Where each channel lies is not stored: readers lay the streams out again.
    static const char* GetTypeString() { return "VertexData"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
    // Reading: the stored records converted by their count (0 oldest, 6, or 8; any other count
    // logs "Unknown shader channel count" and clears the channel set) and the streams laid out.
    // False when a record is unusable (a stream above 3, an unknown format, more than 4
    // components): the channel set is then cleared.
    bool ApplyStoredChannels(
        const ChannelInfo* records, size_t recordCount, uint32_t storedChannels, uint32_t vertexCount);
    // Reading: a new zero-filled block of `size` bytes in place of the old one.
    void ReplaceData(uint32_t size);
    // The bytes the layout needs: the end of the last non-empty stream.
    uint64_t GetLayoutSize() const;
    // Drops channels, count and bytes: what a block that does not fit its layout becomes.
    void ClearLayout();

private:
    ChannelInfo m_Channels[kShaderChannelCount] = {};
    StreamInfo m_Streams[kMaxVertexStreams] = {};
    uint64_t m_VertexSize = 0;
    uint8_t* m_Data = nullptr;
    uint32_t m_CurrentChannels = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_DataSize = 0;
    uint32_t m_BlockSize = 0;
    bool m_OwnsData = true;
};

// A zero-filled block of size + 16 bytes, 32-byte aligned, vertex-data label.
uint8_t* AllocateVertexData(size_t size);
void FreeVertexData(uint8_t* data);

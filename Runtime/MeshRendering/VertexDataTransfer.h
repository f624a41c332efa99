/*
 * Reads and writes a vertex block through one templated Transfer, whose two directions split at
 * compile time on kIsReading. Both pass channel mask, count, channel records, byte size and bytes
 * in that order, which is the stored order. A read hands mask, count and records to
 * ApplyStoredChannels, then fills a new block and keeps the layout only if the bytes cover it.
 */
#pragma once

// The stored form of VertexData; included where a mesh's transfer is instantiated.
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/MeshRendering/MeshTransferHelpers.h"
#include "Runtime/MeshRendering/VertexData.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"

#include <type_traits>

class TypeTreeReadTransfer;
class SwappedStreamReadTransfer;

// One stored channel descriptor: stream, offset, format, dimension; four bytes.
struct StoredChannelInfo
{
    static constexpr size_t kMinimumStreamedSize = 4;
    uint8_t stream = 0;
    uint8_t offset = 0;
    uint8_t format = 0;
    uint8_t dimension = 0;

    static const char* GetTypeString() { return "ChannelInfo"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(stream, "stream");
        transfer.Transfer(offset, "offset");
        transfer.Transfer(format, "format");
        transfer.Transfer(dimension, "dimension");
    }
};
// The read path casts an array of these records to ChannelInfo, so field order must match as well
// as size; this check covers size only.
static_assert(sizeof(StoredChannelInfo) == sizeof(ChannelInfo));

template<class TransferFunction> void VertexData::Transfer(TransferFunction& transfer)
{
    // Locals keep a read from touching the members before the records have been judged.
    uint32_t channels = m_CurrentChannels;
    uint32_t vertexCount = m_VertexCount;
    transfer.Transfer(channels, "m_CurrentChannels");
    transfer.Transfer(vertexCount, "m_VertexCount");

    dynamic_array<StoredChannelInfo> records(kMemTempAlloc);
    if constexpr (!TransferFunction::kIsReading)
    {
        // Writers always store all eight records.
        records.resize_initialized(kShaderChannelCount);
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
        {
            const ChannelInfo& info = m_Channels[channel];
            records[channel] = {info.stream, info.offset, info.format, info.dimension};
        }
    }
    transfer.Transfer(records, "m_Channels");

    if constexpr (TransferFunction::kIsReading)
    {
        // Must precede the size check below, because GetLayoutSize measures the streams laid out
        // here. Three vertices of 24 bytes in one stream need 72 bytes, so a stored size of 60
        // clears the layout.
        const bool usable = ApplyStoredChannels(
            reinterpret_cast<const ChannelInfo*>(records.data()), records.size(), channels, vertexCount);
        int32_t size = 0;
        const bool present = HasStoredField(transfer, "m_DataSize");
        transfer.TransferTypelessSize(size, "m_DataSize", kMetaHideInEditor);
        if (present)
        {
            // Comes before the byte transfer, which writes into the new m_Data.
            ReplaceData(uint32_t(size));
            transfer.TransferTypelessBytes(size, m_Data);
        }
        else
            m_DataSize = 0;
        // A block smaller than its layout would let channel access run past it.
        if (!usable || uint64_t(m_DataSize) < GetLayoutSize())
            ClearLayout();
    }
    else
    {
        int32_t size = m_Data != nullptr ? int32_t(m_DataSize) : 0;
        transfer.TransferTypelessSize(size, "m_DataSize", kMetaHideInEditor);
        transfer.TransferTypelessBytes(size, m_Data);
    }
}

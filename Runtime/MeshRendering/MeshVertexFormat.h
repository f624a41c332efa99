#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Device/Drawing/BatchedMeshDrawing.h"
#include "Runtime/MeshRendering/VertexFormats.h"

#include <cstdint>
#include <map>

class GfxDevice;
class VertexDeclaration;

// The buffers a draw reads: index buffer, up to four vertex streams, declaration.
using MeshBuffers = MeshDrawBuffers;

// One numbered vertex layout, shared by everything drawn with it, with the vertex declarations
// made for the channel sets shader passes asked for (never evicted). Immutable but for its cache.
//
// Threads: main thread (the back-end flag makes a device on its own thread the one asked).
class MeshVertexFormat
{
public:
    MeshVertexFormat(int id, const ChannelInfo* channels, bool backEnd);
    MeshVertexFormat(const MeshVertexFormat&) = delete;
    MeshVertexFormat& operator=(const MeshVertexFormat&) = delete;

    // The declaration for the channels a pass wants. Channels this layout lacks are dropped
    // unless the device requires them (fed from default streams) or they are texture
    // coordinates (read from the last lower one present). `extra` is a second mesh whose
    // streams follow this one's.
    VertexDeclaration* GetVertexDeclaration(uint32_t mask, const MeshVertexFormat* extra = nullptr);
    int GetStreamCount() const;

    int GetID() const { return m_ID; }
    uint32_t GetAvailableChannels() const { return m_AvailableChannels; }
    const ChannelInfo* GetChannels() const { return m_Channels; }
    size_t GetCachedDeclarationCount() const { return m_Declarations.size(); }
    // The cached declarations belong to the device that made them; once another device takes
    // its place they are dropped and made again by the new one.
    void ForgetDeclarations() { m_Declarations.clear(); }

private:
    VertexDeclaration* CreateVertexDeclaration(uint32_t mask, const MeshVertexFormat* extra) const;

    struct CachedDeclaration
    {
        uint64_t key;
        VertexDeclaration* declaration;
    };
    int m_ID;
    uint32_t m_AvailableChannels = 0;
    ChannelInfo m_Channels[kShaderChannelCount];
    dynamic_array<CachedDeclaration> m_Declarations; // ascending by key
    bool m_BackEnd;
};

// Exactly one MeshVertexFormat per distinct 32-byte layout, numbered from 1, alive until the
// manager goes at shut-down.
class MeshVertexFormatManager
{
public:
    MeshVertexFormatManager() = default;
    ~MeshVertexFormatManager();
    MeshVertexFormatManager(const MeshVertexFormatManager&) = delete;
    MeshVertexFormatManager& operator=(const MeshVertexFormatManager&) = delete;

    MeshVertexFormat* GetMeshVertexFormat(const ChannelInfo* channels);
    // The default-table layout of a channel mask.
    MeshVertexFormat* GetMeshVertexFormatForChannels(uint32_t mask);
    size_t GetFormatCount() const { return m_Formats.size(); }
    // Every format's declarations dropped (MeshVertexFormat::ForgetDeclarations).
    void ForgetDeclarations()
    {
        for (auto& entry : m_Formats)
            entry.second->ForgetDeclarations();
    }

private:
    struct LayoutKey
    {
        uint8_t bytes[sizeof(VertexChannelsLayout)];
        bool operator<(const LayoutKey& other) const;
    };
    std::map<LayoutKey, MeshVertexFormat*> m_Formats;
    int m_Counter = 0;
};

MeshVertexFormatManager& GetMeshVertexFormatManager();

// A caller's cached format of one channel mask.
class LazyMeshVertexFormat
{
public:
    explicit LazyMeshVertexFormat(uint32_t mask)
        : m_Mask(mask)
    {
    }
    MeshVertexFormat* Get()
    {
        if (m_Format == nullptr)
            m_Format = GetMeshVertexFormatManager().GetMeshVertexFormatForChannels(m_Mask);
        return m_Format;
    }

private:
    uint32_t m_Mask;
    MeshVertexFormat* m_Format = nullptr;
};

// Appends the device's default streams for the wanted channels the geometry lacks and the device
// requires, one per kind, in the order of their first channel. Refuses (with an error, leaving
// the buffers as they were) when that would need more than four streams.
bool AddDefaultVertexStreams(
    GfxDevice& device, MeshBuffers& buffers, int vertexCount, uint32_t wantedChannels, uint32_t presentChannels);

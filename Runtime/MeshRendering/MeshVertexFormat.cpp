/*
 * Describes how vertex channels lie in streams and turns that into device vertex declarations. The
 * manager keeps one format object per distinct channel layout, and each format caches the
 * declarations built from it by channel mask and extra format. Channels that a pass wants and the
 * mesh lacks are taken from an earlier UV set or from small default buffers. The declaration fixes
 * the stream numbers and AddDefaultVertexStreams supplies the buffers, so both must follow the
 * same order.
 */
#include "Runtime/MeshRendering/MeshVertexFormat.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
MeshVertexFormatManager* s_MeshVertexFormatManager = nullptr;

// Does nothing if the manager exists, so the startup entry and the getter can both call it in
// either order.
void CreateMeshVertexFormatManager(void*)
{
    if (s_MeshVertexFormatManager == nullptr)
        s_MeshVertexFormatManager = new MeshVertexFormatManager();
}

void DestroyMeshVertexFormatManager(void*)
{
    delete s_MeshVertexFormatManager;
    s_MeshVertexFormatManager = nullptr;
}

StartupShutdownRegistration s_MeshVertexFormatManagerRegistration(
    &CreateMeshVertexFormatManager, &DestroyMeshVertexFormatManager, 0);

// Answers -1 for an empty mask, which makes loops up to and including the result run zero times.
int HighestBit(uint32_t mask)
{
    int highest = -1;
    for (int bit = 0; bit < 32; ++bit)
    {
        if ((mask >> bit) & 1u)
            highest = bit;
    }
    return highest;
}

bool IsUVChannel(int channel)
{
    return channel >= kShaderChannelTexCoord0 && channel <= kShaderChannelTexCoord3;
}

// Normals and tangents read kind 1 (0, 0, 1 and 1, 0, 0, 0); every other channel kind 0 (white).
int DefaultStreamKind(int channel)
{
    return channel == kShaderChannelNormal || channel == kShaderChannelTangent ? 1 : 0;
}

// The channels that the current graphics device needs filled even when the mesh has no data for
// them.
uint32_t RequiredChannels()
{
    return GetGraphicsCaps().fallbackVertexChannels;
}
} // namespace

MeshVertexFormatManager& GetMeshVertexFormatManager()
{
    CreateMeshVertexFormatManager(nullptr);
    return *s_MeshVertexFormatManager;
}

MeshVertexFormat::MeshVertexFormat(int id, const ChannelInfo* channels, bool backEnd)
    : m_ID(id)
    , m_Declarations(kMemGeometry)
    , m_BackEnd(backEnd)
{
    // Copies the full table, so the caller must pass kShaderChannelCount entries. A dimension of 0
    // marks an absent channel.
    std::memcpy(m_Channels, channels, sizeof(m_Channels));
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if (m_Channels[channel].dimension != 0)
            m_AvailableChannels |= 1u << channel;
    }
}

int MeshVertexFormat::GetStreamCount() const
{
    // Starts at 1, so even a format without channels counts one stream. Otherwise the count is the
    // highest stream index plus one, gaps included.
    int count = 1;
    for (int channel = 0; channel <= HighestBit(m_AvailableChannels); ++channel)
    {
        if (m_Channels[channel].dimension != 0)
            count = std::max(count, m_Channels[channel].stream + 1);
    }
    return count;
}

VertexDeclaration* MeshVertexFormat::GetVertexDeclaration(uint32_t mask, const MeshVertexFormat* extra)
{
    // Drops channels that cannot affect the result, so that such masks share one cache entry. UV
    // bits stay because a missing UV set may borrow another.
    mask &= m_AvailableChannels | RequiredChannels() | kShaderChannelMaskUVs;
    // The low half holds the mask and the high half the extra format's id, so mask 5 with extra id
    // 2 gives 0x200000005.
    const uint64_t key = uint64_t(mask) | (extra != nullptr ? uint64_t(uint32_t(extra->GetID())) << 32 : 0);
    CachedDeclaration* found = std::lower_bound(m_Declarations.begin(), m_Declarations.end(), key,
        [](const CachedDeclaration& entry, uint64_t value) { return entry.key < value; });
    if (found != m_Declarations.end() && found->key == key)
        return found->declaration;
    VertexDeclaration* declaration = CreateVertexDeclaration(mask, extra);
    // Computed before push_back, which may move the array and invalidate found.
    const size_t position = size_t(found - m_Declarations.begin());
    m_Declarations.push_back(CachedDeclaration {key, declaration});
    // Moves the new last entry to its sorted place, which the binary search relies on: keys 3, 9
    // with 5 appended become 3, 5, 9.
    std::rotate(m_Declarations.begin() + position, m_Declarations.end() - 1, m_Declarations.end());
    return declaration;
}

// Default streams are numbered after this format's streams and the extra format's, in the order
// each kind is first needed; AddDefaultVertexStreams appends the buffers in the same order.
VertexDeclaration* MeshVertexFormat::CreateVertexDeclaration(uint32_t mask, const MeshVertexFormat* extra) const
{
    int nextStream = GetStreamCount();
    ChannelInfo extraChannels[kShaderChannelCount] = {};
    if (extra != nullptr)
    {
        std::memcpy(extraChannels, extra->m_Channels, sizeof(extraChannels));
        for (ChannelInfo& info : extraChannels)
        {
            // The extra mesh's streams are bound behind this format's. With two streams here, its
            // stream 0 becomes 2, and if it has one stream, the first default stream is 3.
            if (info.dimension != 0)
                info.stream = uint8_t(info.stream + nextStream);
        }
        nextStream += extra->GetStreamCount();
    }
    VertexChannelsLayout layout;
    int defaultStream[2] = {-1, -1};
    const ChannelInfo* lastUV = nullptr;
    const int highest = HighestBit(mask);
    for (int channel = 0; channel <= highest && channel < kShaderChannelCount; ++channel)
    {
        // Where both formats have a channel, the extra one wins.
        const ChannelInfo& source = extraChannels[channel].dimension != 0 ? extraChannels[channel] : m_Channels[channel];
        const bool present = source.dimension != 0;
        // Done before the mask test, so a UV set the pass did not ask for can still stand in. With
        // only the first set present, a request for the second reads the first.
        if (IsUVChannel(channel) && present)
            lastUV = &source;
        if ((mask & (1u << channel)) == 0)
            continue;
        if (present)
            layout.channels[channel] = source;
        else if (IsUVChannel(channel) && lastUV != nullptr)
            layout.channels[channel] = *lastUV;
        else if ((RequiredChannels() & (1u << channel)) != 0)
        {
            const int kind = DefaultStreamKind(channel);
            if (defaultStream[kind] == -1)
                defaultStream[kind] = nextStream++;
            // A default vertex holds two four-byte values: normals and colours read the one at
            // offset 0, tangents and the other channels the one at offset 4.
            const bool atZero = channel == kShaderChannelNormal || channel == kShaderChannelColor;
            layout.channels[channel] = ChannelInfo {uint8_t(defaultStream[kind]), uint8_t(atZero ? 0 : 4),
                uint8_t(kVertexFormatUNorm8), 4};
        }
    }
    // A back-end format asks the real device, others the current one. Without a device there is no
    // declaration.
    GfxDevice* device = m_BackEnd ? GetRealGfxDevice() : GetGfxDevice();
    return device != nullptr ? device->GetVertexDeclaration(layout) : nullptr;
}

bool MeshVertexFormatManager::LayoutKey::operator<(const LayoutKey& other) const
{
    // Compares raw bytes, which gives the map a consistent order though not a meaningful one.
    return std::memcmp(bytes, other.bytes, sizeof(bytes)) < 0;
}

MeshVertexFormatManager::~MeshVertexFormatManager()
{
    // The manager owns the formats, so pointers handed out earlier end with it.
    for (auto& entry : m_Formats)
        delete entry.second;
}

MeshVertexFormat* MeshVertexFormatManager::GetMeshVertexFormat(const ChannelInfo* channels)
{
    LayoutKey key;
    std::memcpy(key.bytes, channels, sizeof(key.bytes));
    const auto found = m_Formats.find(key);
    if (found != m_Formats.end())
        return found->second;
    // Counting up before use gives each format its own id, which declaration keys depend on.
    MeshVertexFormat* format = new MeshVertexFormat(++m_Counter, channels, false);
    m_Formats.emplace(key, format);
    return format;
}

MeshVertexFormat* MeshVertexFormatManager::GetMeshVertexFormatForChannels(uint32_t mask)
{
    ChannelInfo channels[kShaderChannelCount] = {};
    BuildDefaultVertexChannels(mask, kDefaultChannelFormats, channels);
    return GetMeshVertexFormat(channels);
}

// Counts the streams first and appends afterwards, so a refusal leaves the buffers unchanged.
bool AddDefaultVertexStreams(
    GfxDevice& device, MeshBuffers& buffers, int vertexCount, uint32_t wantedChannels, uint32_t presentChannels)
{
    const uint32_t missing = wantedChannels & ~presentChannels & RequiredChannels();
    bool kindUsed[2] = {false, false};
    int needed = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        // Channels of one kind share a stream: missing normals and tangents need one, and missing
        // colours add a second.
        if ((missing & (1u << channel)) != 0 && !kindUsed[DefaultStreamKind(channel)])
        {
            kindUsed[DefaultStreamKind(channel)] = true;
            ++needed;
        }
    }
    if (buffers.streamCount + needed > MeshBuffers::kMaxStreams)
    {
        RADIR_LOG_ERROR("A draw would need more than four vertex streams; it is not drawn");
        return false;
    }
    // Reset because the second pass uses the same flags to append each kind once.
    kindUsed[0] = kindUsed[1] = false;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        const int kind = DefaultStreamKind(channel);
        if ((missing & (1u << channel)) == 0 || kindUsed[kind])
            continue;
        kindUsed[kind] = true;
        int stride = 8;
        VertexBuffer* buffer = device.GetDefaultVertexBuffer(kind, vertexCount, stride);
        buffers.streams[buffers.streamCount++] = VertexStreamSource {buffer, uint32_t(stride)};
    }
    return true;
}

// Mesh: device buffers (upload, after-load preparation, draw buffers, strip and quad lists).
#include "Runtime/Device/GfxBuffer.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

#include <cstring>

// Appends a triangle list for each strip or quad submesh behind the existing indices and records
// its place in converted. The source indices stay where they are, so the firstByte of every
// submesh remains valid.
void Mesh::ConvertIndicesForDevice(dynamic_array<SubMesh>& subMeshes, dynamic_array<uint16_t>& indices)
{
    for (SubMesh& subMesh : subMeshes)
    {
        const size_t before = indices.size();
        // The source range is read by index: appending may move the array.
        const uint32_t first = subMesh.firstByte / 2;
        if (subMesh.topology == kMeshTopologyTriangleStrip && subMesh.indexCount > 2)
        {
            // A strip of n indices yields up to n - 2 triangles. Every second one runs backwards,
            // so its first two indices are swapped to keep the winding: 0 1 2 3 gives 0 1 2 and 2
            // 1 3.
            for (uint32_t i = 0; i + 2 < subMesh.indexCount; ++i)
            {
                const uint16_t a = indices[first + i], b = indices[first + i + 1], c = indices[first + i + 2];
                // Repeated indices make a triangle without area. Skipping it leaves i counting, so
                // the parity of later triangles still fits the strip.
                if (a == b || b == c || a == c)
                    continue;
                const bool odd = (i & 1) != 0;
                indices.push_back(odd ? b : a);
                indices.push_back(odd ? a : b);
                indices.push_back(c);
            }
        }
        else if (subMesh.topology == kMeshTopologyQuads && subMesh.indexCount > 3)
        {
            // Quad 0 1 2 3 becomes 0 1 2 and 0 2 3. One to three indices left over at the end are
            // dropped.
            for (uint32_t quad = 0; quad + 3 < subMesh.indexCount; quad += 4)
            {
                const uint16_t a = indices[first + quad], b = indices[first + quad + 1];
                const uint16_t c = indices[first + quad + 2], d = indices[first + quad + 3];
                for (uint16_t index : {a, b, c, a, c, d})
                    indices.push_back(index);
            }
        }
        else
            continue;
        // A byte offset, at two bytes per index: a quad appended to 4 existing indices gets
        // firstByte 8 and indexCount 6.
        subMesh.converted.firstByte = uint32_t(before * 2);
        subMesh.converted.indexCount = uint32_t(indices.size() - before);
    }
}

// Copies whatever the stale bits name from the shared mesh data to device buffers, then clears
// both bits. Without a device it returns early with the bits still set, so a later call can do the
// upload.
void Mesh::UploadMeshData()
{
    GfxDevice* device = GetGfxDeviceNoCheck();
    if (device == nullptr)
        return;
    const int usage = (m_StateBits & kDynamicUsage) != 0 ? kGfxBufferUsageDynamic : kGfxBufferUsageStatic;
    const int mode = (m_StateBits & kSecondUsageFlag) != 0 ? 1 : 0;
    SharedMeshData* shared = AcquireSharedMeshData();
    UnshareRenderingData();
    // Bound after UnshareRenderingData, so the writes below reach the record the mesh holds from
    // then on.
    SharedMeshRenderingData& rendering = *m_RenderingData;

    if ((m_StateBits & kVerticesStale) != 0)
    {
        DeleteSkinBuffers();
        const VertexData& data = shared->m_VertexData;
        for (int s = 0; s < kMaxVertexStreams; ++s)
        {
            const StreamInfo& stream = data.GetStream(s);
            // A stream without channels, vertices or bytes loses its device buffer. Uploading
            // stale vertices after the bytes were dropped would therefore delete buffers that
            // drawing still needs.
            if (stream.channelMask != 0 && data.GetVertexCount() >= 1 && data.GetData() != nullptr)
            {
                SharedMeshRenderingData::Stream& entry = rendering.m_Streams[s];
                if (entry.buffer == nullptr)
                    entry.buffer = device->CreateVertexBuffer();
                if (entry.buffer == nullptr)
                    continue;
                device->UpdateBuffer(entry.buffer, usage, mode, size_t(stream.stride) * data.GetVertexCount(),
                    data.GetData() + stream.offset, 1);
                device->SetBufferName(entry.buffer, GetName());
                entry.stride = stream.stride;
            }
            else
                rendering.DeleteVertexBuffer(s);
        }
        rendering.m_VertexFormat = GetMeshVertexFormatManager().GetMeshVertexFormat(data.GetChannels());
    }

    if ((m_StateBits & kIndicesStale) != 0)
    {
        // The size is in bytes, so less than 2 means not even one 16-bit index.
        if (shared->m_IndexBuffer.size() < 2)
            rendering.DeleteIndexBuffer();
        else
        {
            rendering.CreateIndexBuffer();
            bool converts = false;
            for (const SubMesh& subMesh : shared->m_SubMeshes)
                converts |= subMesh.topology == kMeshTopologyTriangleStrip || subMesh.topology == kMeshTopologyQuads;
            if (rendering.m_IndexBuffer != nullptr && converts)
            {
                // The converted ranges follow from the indices alone, so a holder of this record
                // that reads them sees the values it would compute itself.
                dynamic_array<uint16_t> indices(kMemTempAlloc);
                // Works on a copy, so the shared indices stay unconverted. The upload holds the
                // originals followed by the lists: a mesh of one quad sends 4 + 6 indices, 20
                // bytes.
                indices.resize_uninitialized(shared->GetIndexCount());
                std::memcpy(indices.data(), shared->m_IndexBuffer.data(), indices.size() * 2);
                ConvertIndicesForDevice(shared->m_SubMeshes, indices);
                device->UpdateBuffer(rendering.m_IndexBuffer, usage, mode, indices.size() * 2, indices.data(), 0);
            }
            else if (rendering.m_IndexBuffer != nullptr)
                device->UpdateBuffer(rendering.m_IndexBuffer, usage, mode, shared->m_IndexBuffer.size(),
                    shared->m_IndexBuffer.data(), 1);
            if (rendering.m_IndexBuffer != nullptr)
                device->SetBufferName(rendering.m_IndexBuffer, GetName());
        }
    }
    device->ReleaseSharedMeshData(shared);
    m_StateBits &= uint8_t(~(kVerticesStale | kIndicesStale));
    DeleteSkinBuffers();
}

// Returns the device copy of the skin for 4, 2 or 1 bones per vertex, created on first use and
// kept until DeleteSkinBuffers. Any other count, a missing device, a mesh without draw buffers or
// a missing skin gives null.
VertexBuffer* Mesh::GetSkinBuffer(int bonesPerVertex)
{
    struct Variant
    {
        int bones;
        size_t elementSize;
    };
    static constexpr Variant kVariants[3] = {{4, sizeof(BoneInfluence)}, {2, sizeof(BoneInfluence2)}, {1, 4}};
    // The position in the table is also the slot in m_SkinBuffers: 4 bones use slot 0, 2 bones
    // slot 1 and 1 bone slot 2.
    int slot = 0;
    while (slot < 3 && kVariants[slot].bones != bonesPerVertex)
        ++slot;
    GfxDevice* device = GetGfxDeviceNoCheck();
    MeshBuffers buffers;
    // Draw buffers first: bringing them up to date drops the skin buffers.
    if (slot == 3 || device == nullptr || !GetDrawBuffers(buffers, 0))
        return nullptr;
    if (m_SkinBuffers[slot] != nullptr)
        return m_SkinBuffers[slot];
    const void* skin = GetSkin(bonesPerVertex);
    const uint32_t vertexCount = GetVertexCount();
    // The upload reads one element for each vertex, so a skin shorter than the vertex count has to
    // be refused here.
    if (skin == nullptr || m_Shared->m_Skin.size() < vertexCount)
        return nullptr;
    VertexBuffer* buffer = device->CreateVertexBuffer();
    if (buffer == nullptr)
        return nullptr;
    device->UpdateBuffer(buffer, kGfxBufferUsageStatic, 0, kVariants[slot].elementSize * vertexCount, skin, 0);
    m_SkinBuffers[slot] = buffer;
    return buffer;
}

void Mesh::DeleteSkinBuffers()
{
    GfxDevice* device = GetGfxDeviceNoCheck();
    for (VertexBuffer*& buffer : m_SkinBuffers)
    {
        if (buffer != nullptr && device != nullptr)
            device->DeleteBuffer(buffer);
        buffer = nullptr;
    }
}

// Floats and colour bytes are read everywhere; signed bytes by every back end this engine has;
// half floats only where the device says so.
void Mesh::ConvertUnsupportedFormats()
{
    const VertexData& data = m_Shared->m_VertexData;
    const bool halfFloats = GetGraphicsCaps().supportsHalfFloatVertices;
    ChannelFormatTable formats;
    data.GetChannelFormats(formats);
    uint32_t converted = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if (!data.HasChannel(channel) || formats[channel].format != kVertexFormatFloat16 || halfFloats)
            continue;
        formats[channel].format = kVertexFormatFloat;
        // Normals come out with three components whatever they had as half floats; other channels
        // keep their dimension.
        if (channel == kShaderChannelNormal)
            formats[channel].dimension = 3;
        converted |= 1u << channel;
    }
    if (converted != 0)
        ResizeVertices(GetVertexCount(), data.GetChannelMask(), converted, formats);
}

void Mesh::ConvertColorsToDeviceOrder()
{
    // Every back end here reads colour bytes in the order they are stored.
    m_StateBits &= uint8_t(~kDeviceColorOrder);
}

// The order matters: formats are converted before the upload so the device gets a layout it can
// read, and CPU bytes are dropped only after the upload has read them.
void Mesh::PrepareForRendering()
{
    ClearSkinCaches();
    if (m_Shared->m_VertexData.GetData() != nullptr)
        ConvertUnsupportedFormats();
    ConvertColorsToDeviceOrder();
    if ((m_StateBits & (kVerticesStale | kIndicesStale)) != 0)
        UploadMeshData();
    if (m_IsReadable || !m_Shared->m_Skin.empty())
        return;
    // Other holders of the same record must keep their bytes, so the mesh takes its own record
    // before dropping any.
    UnshareMeshData();
    if (!m_KeepVertices)
    {
        // The layout and count stay; only the bytes go.
        VertexData& data = m_Shared->m_VertexData;
        data.Deallocate();
    }
    if (!m_KeepIndices)
        m_Shared->m_IndexBuffer.clear();
}

// With bit 0 of flags set, streams are added to what out already holds, while its index buffer and
// declaration stay as they were and no default streams are added. A damaged or empty mesh resets
// out completely, even when appending.
bool Mesh::GetDrawBuffers(MeshBuffers& out, uint32_t neededChannels, Mesh* additional, uint32_t flags)
{
    const bool append = (flags & 1) != 0;
    if (m_Damaged)
    {
        out = MeshBuffers();
        return false;
    }
    // A mesh with no vertices counts as having its bytes, so its old stream buffers still get
    // removed. One whose bytes were dropped does not, which keeps UploadMeshData from deleting the
    // buffers it draws with.
    const bool hasBytes = m_Shared->m_VertexData.GetData() != nullptr || m_Shared->m_VertexData.GetVertexCount() == 0;
    if ((m_IsReadable || m_KeepVertices) && hasBytes && (m_StateBits & (kVerticesStale | kIndicesStale)) != 0)
        UploadMeshData();
    const uint32_t vertexCount = m_Shared->m_VertexData.GetVertexCount();
    if (m_RenderingData->m_VertexFormat == nullptr || vertexCount == 0)
    {
        out = MeshBuffers();
        return false;
    }
    if (!append)
    {
        out.indexBuffer = m_RenderingData->m_IndexBuffer;
        out.streamCount = 0;
    }
    m_RenderingData->AppendStreams(out);
    uint32_t present = m_RenderingData->m_VertexFormat->GetAvailableChannels();
    MeshVertexFormat* extra = nullptr;
    if (additional != nullptr && additional != this && !additional->m_Damaged)
    {
        if ((additional->m_IsReadable || additional->m_KeepVertices)
            && (additional->m_StateBits & (kVerticesStale | kIndicesStale)) != 0)
            additional->UploadMeshData();
        // The additional mesh's format joins the declaration only if its streams were added, so
        // the declaration is not built for streams that are absent.
        if (additional->m_RenderingData->m_VertexFormat != nullptr && additional->m_RenderingData->AppendStreams(out))
        {
            extra = additional->m_RenderingData->m_VertexFormat;
            present |= extra->GetAvailableChannels();
        }
    }
    if (!append)
    {
        if (GfxDevice* device = GetGfxDeviceNoCheck())
            AddDefaultVertexStreams(*device, out, int(vertexCount), neededChannels, present);
        out.declaration = m_RenderingData->m_VertexFormat->GetVertexDeclaration(neededChannels, extra);
    }
    return out.indexBuffer != nullptr || out.streamCount > 0;
}

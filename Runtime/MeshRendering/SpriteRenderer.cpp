#include "Runtime/MeshRendering/SpriteRenderer.h"
#include "Runtime/MeshRendering/SpriteRendererAnimationBinding.h"

#include "Runtime/Cameras/RenderNodes/RenderNodeQueue.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Device/Drawing/SpriteGeometry.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/VertexChannelBinding.h"
#include "Runtime/MeshRendering/MeshVertexFormat.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/RectTransform.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderColorSpace.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

RADIR_IMPLEMENT_OBJECT_CLASS(SpriteRenderer)
RADIR_IMPLEMENT_RUN_TRANSFER(SpriteRenderer)

namespace
{
constexpr uint32_t kSpriteBaseChannels = 0x0D; // position, colour, uv0
constexpr uint32_t kMaxBatchVertices = 32768; // a chunk's total stays below
constexpr int kSpritesPerJob = 64;
constexpr int kJobsPerChunk = 128;
static_assert(kSpritesPerJob <= 64, "one reference bit per slot");

InstanceID s_DefaultSpriteMaterial = 0;
int32_t s_MainTexProperty = FastPropertyName::kInvalid;
int32_t s_AlphaTexProperty = FastPropertyName::kInvalid;
int32_t s_MainTexTexelSizeProperty = FastPropertyName::kInvalid;

void InitializeSpritePropertyNames()
{
    FastPropertyName::Init(s_MainTexProperty, "_MainTex");
    FastPropertyName::Init(s_AlphaTexProperty, "_AlphaTex");
    FastPropertyName::Init(s_MainTexTexelSizeProperty, "_MainTex_TexelSize");
}

// The sheet the last refreshed sprite renderer ended with, one reference held. Renderers of one
// texture then hold one sheet, which the render loop matches by address instead of comparing
// values; a renderer changes its sheet only through GetOrCreateCustomProperties, which copies a
// shared sheet first. Main thread.
ShaderPropertySheet* s_LastSpriteSheet = nullptr;

void ReleaseLastSpriteSheet(void*)
{
    if (s_LastSpriteSheet != nullptr)
        s_LastSpriteSheet->Release(kMemShader);
    s_LastSpriteSheet = nullptr;
}

StartupShutdownRegistration s_LastSpriteSheetRegistration([](void*) {}, &ReleaseLastSpriteSheet);

bool IsLinearColorSpace()
{
    return GetActiveColorSpace() == 1;
}

// One sprite of a batch record: its triangles, tint, flips and world matrix. The
// matrix is the batch instance's, which outlives the record (the walk waits for its jobs): copied
// here, each sprite's matrix was written and read once more.
struct SpriteBatchSlot
{
    SharedSpriteRenderData* data;
    ColorRGBAf color;
    const Matrix4x4f* matrix;
    bool flipX;
    bool flipY;
};

// One geometry job of a batch: up to 64 sprites written one after another from `firstVertex`.
// The device fills `output` before the job runs; the job frees the record. Renderers of one
// sprite usually come in runs: the record counts one reference per run, held by the slot that
// starts it (its bit in `references`), and the job releases them once every slot is written.
// A slot is made when it is filled: made with the record, the 64 slots (6 KB) were cleared each
// time a batch opened one, the largest cost of the batch walk.
struct SpriteBatchJobData
{
    GeometryJobOutput output;
    uint64_t references = 0;
    uint32_t firstVertex = 0;
    uint32_t count = 0;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    uint32_t mask = 0; // the channel mask of every slot
    bool linear = false;
    alignas(SpriteBatchSlot) unsigned char slotBytes[sizeof(SpriteBatchSlot) * kSpritesPerJob];

    SpriteBatchSlot& Slot(uint32_t index) { return std::launder(reinterpret_cast<SpriteBatchSlot*>(slotBytes))[index]; }
};
static_assert(std::is_trivially_destructible_v<SpriteBatchSlot>, "slots are never destroyed");

} // namespace

void SpriteRenderer::BatchGeometryJob(void* argument)
{
    SpriteBatchJobData* job = static_cast<SpriteBatchJobData*>(argument);
    uint8_t* vertexWrite = static_cast<uint8_t*>(job->output.vertexData);
    uint16_t* indexWrite = static_cast<uint16_t*>(job->output.indexData);
    uint32_t vertexBase = job->firstVertex;
    // Neighbouring sprites are mostly tinted alike: a tint is converted once per run of it.
    ColorRGBAf runColor = job->count > 0 ? job->Slot(0).color : ColorRGBAf();
    uint32_t runPacked = SpriteVertexColor(runColor, job->linear);
    const SpriteGeometryWriter writer(job->mask);
    for (uint32_t i = 0; i < job->count; ++i)
    {
        const SpriteBatchSlot& slot = job->Slot(i);
        SharedSpriteRenderData& data = *slot.data;
        // Bit for bit: one wide compare, and equal bits convert alike (a -0 or NaN tint only
        // converts once more).
        if (std::memcmp(&slot.color, &runColor, sizeof(runColor)) != 0)
        {
            runColor = slot.color;
            runPacked = SpriteVertexColor(runColor, job->linear);
        }
        if (vertexWrite != nullptr && indexWrite != nullptr)
        {
            Matrix4x4f flipped;
            const Matrix4x4f* matrix = slot.matrix;
            if (slot.flipX || slot.flipY)
            {
                flipped = *matrix;
                flipped.Scale(Vector3f(slot.flipX ? -1.0f : 1.0f, slot.flipY ? -1.0f : 1.0f, 1.0f));
                matrix = &flipped;
            }
            writer.Write(vertexWrite, indexWrite, *matrix, data.vertices.data(),
                int(data.vertices.size()), data.indices.data(), int(data.indices.size()), runPacked, int(vertexBase));
        }
        vertexBase += uint32_t(data.vertices.size());
    }
    for (uint32_t i = 0; i < job->count; ++i)
        if ((job->references & (uint64_t(1) << i)) != 0)
            job->Slot(i).data->Release(kMemSprites);
    job->~SpriteBatchJobData();
    FreeLabeled(job, kMemTempJobAlloc);
}

namespace
{
SpriteBatchJobData* NewSpriteBatchJob(uint32_t firstVertex, uint32_t mask, bool linear)
{
    void* memory = MallocLabeled(sizeof(SpriteBatchJobData), alignof(SpriteBatchJobData), kMemTempJobAlloc, 0,
        __FILE__, __LINE__);
    SpriteBatchJobData* job = new (memory) SpriteBatchJobData;
    job->firstVertex = firstVertex;
    job->mask = mask;
    job->linear = linear;
    return job;
}

// The sprite layout of a pass: its channel mask, its format and the declaration for the pass.
struct SpriteDrawLayout
{
    uint32_t mask = 0;
    uint32_t stride = 0;
    MeshVertexFormat* format = nullptr;
    VertexDeclaration* declaration = nullptr;
};

SpriteDrawLayout SpriteLayoutFor(const VertexChannelBinding& channels)
{
    SpriteDrawLayout layout;
    layout.mask = GetSpriteVertexChannels(channels.channelMask);
    layout.stride = CalculateVertexStride(layout.mask, kDefaultChannelFormats);
    layout.format = GetMeshVertexFormatManager().GetMeshVertexFormatForChannels(layout.mask);
    layout.declaration = layout.format->GetVertexDeclaration(channels.channelMask);
    return layout;
}

Matrix4x4f FlipScale(bool flipX, bool flipY)
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    matrix.GetPtr()[0] = flipX ? -1.0f : 1.0f;
    matrix.GetPtr()[5] = flipY ? -1.0f : 1.0f;
    return matrix;
}
} // namespace

uint32_t GetSpriteVertexChannels(uint32_t requestedChannels)
{
    uint32_t mask = kSpriteBaseChannels | (requestedChannels & ((1u << kShaderChannelNormal) | (1u << kShaderChannelTangent)));
    // Sprite vertices carry a tangent only together with a normal.
    if ((mask & (1u << kShaderChannelNormal)) == 0)
        mask &= ~(1u << kShaderChannelTangent);
    return mask;
}

uint32_t SpriteVertexColor(const ColorRGBAf& color, bool linear)
{
    ColorRGBAf converted = color;
    if (linear)
    {
        converted.r = GammaToLinearSpace(color.r);
        converted.g = GammaToLinearSpace(color.g);
        converted.b = GammaToLinearSpace(color.b);
    }
    const ColorRGBA32 bytes = ColorRGBA32::FromColorRGBAf(converted);
    uint32_t packed;
    std::memcpy(&packed, &bytes, sizeof(packed));
    return packed;
}

SpriteRenderer::SpriteRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(label, mode, kRendererTypeSprite)
{
    m_ShadowCastingMode = 0;
    m_ReceiveShadows = false;
    SetReflectionProbeUsage(0);
    SetLightProbeUsage(0);
}

SpriteRenderer::~SpriteRenderer() = default;

namespace
{
// A rect transform added beside a sprite renderer sizes itself after the sprite.
bool QuerySpriteOfRenderer(Radir::Component& component, RectTransformSpriteInfo& info)
{
    const Sprite* sprite = static_cast<SpriteRenderer&>(component).GetSprite();
    if (sprite == nullptr)
        return false;
    info.rectSize = Vector2f(sprite->GetRect().width, sprite->GetRect().height);
    info.pixelsPerUnit = sprite->GetPixelsToUnits();
    const AABB bounds = sprite->ComputeBounds(Vector2f(0.0f, 0.0f), false, false);
    info.boundsCenter = bounds.m_Center;
    info.boundsExtent = bounds.m_Extent;
    return true;
}
} // namespace

void SpriteRenderer::InitializeClass()
{
    InitializeSpritePropertyNames();
    UI::RectTransform::SetSpriteQuery(&QuerySpriteOfRenderer);
    GetGlobalCallbacks().graphicsInitialized.Register(&SpriteRenderer::LoadDefaultMaterial);
    RegisterAnimationBinding();
}

void SpriteRenderer::CleanupClass()
{
    GetGlobalCallbacks().graphicsInitialized.Unregister(&SpriteRenderer::LoadDefaultMaterial);
    UnregisterAnimationBinding();
    UI::RectTransform::SetSpriteQuery(nullptr);
    s_DefaultSpriteMaterial = 0;
}

void SpriteRenderer::LoadDefaultMaterial()
{
    s_DefaultSpriteMaterial
        = GetBuiltinResourceManager().GetResourceInstanceID(Radir::Material::kClassID, "Sprites-Default.mat");
}

InstanceID SpriteRenderer::GetDefaultMaterialInstanceID()
{
    return s_DefaultSpriteMaterial;
}

void SpriteRenderer::SetDefaultMaterialInstanceID(InstanceID material)
{
    s_DefaultSpriteMaterial = material;
}

void SpriteRenderer::ResetAfterAdd()
{
    SetMaterialCount(1);
    SetMaterialInstanceID(s_DefaultSpriteMaterial, 0);
}

void SpriteRenderer::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    MarkBoundsDirty();
    RefreshSpriteProperties();
}

void SpriteRenderer::SetSprite(InstanceID sprite)
{
    if (sprite == m_Sprite.GetInstanceID())
        return;
    m_Sprite.SetInstanceID(sprite);
    MarkBoundsDirty();
    RefreshSpriteProperties();
}

void SpriteRenderer::SetFlipX(bool flip)
{
    if (flip != m_FlipX)
    {
        m_FlipX = flip;
        MarkBoundsDirty();
    }
}

void SpriteRenderer::SetFlipY(bool flip)
{
    if (flip != m_FlipY)
    {
        m_FlipY = flip;
        MarkBoundsDirty();
    }
}

SharedSpriteRenderData* SpriteRenderer::AcquireRenderData() const
{
    Sprite* sprite = m_Sprite;
    return sprite != nullptr ? sprite->GetRenderData().AcquireForDraw() : nullptr;
}

SharedSpriteRenderData* SpriteRenderer::GetDrawableRenderData() const
{
    Sprite* sprite = m_Sprite;
    return sprite != nullptr ? sprite->GetRenderData().GetDrawableData() : nullptr;
}

void SpriteRenderer::RefreshSpriteProperties()
{
    Sprite* sprite = m_Sprite;
    if (sprite == nullptr)
        return;
    ShaderPropertySheet& sheet = GetOrCreateCustomProperties();
    const SpriteRenderData& data = sprite->GetRenderData();
    SetSpriteTextureProperties(sheet, data);
    sheet.ComputeHash();
    ShareEqualCustomProperties();
    // On the material itself: every renderer that shares it sees the keyword.
    const bool externalAlpha = static_cast<Texture2D*>(data.alphaTexture) != nullptr;
    for (int slot = 0; slot < GetMaterialCount(); ++slot)
    {
        Radir::Material* material = GetMaterial(slot);
        if (material == nullptr)
            continue;
        if (externalAlpha)
            material->EnableKeyword("ETC1_EXTERNAL_ALPHA");
        else
            material->DisableKeyword("ETC1_EXTERNAL_ALPHA");
    }
}

void SpriteRenderer::ShareEqualCustomProperties()
{
    ShaderPropertySheet* own = m_CustomProperties;
    if (own == nullptr || own == s_LastSpriteSheet)
        return;
    if (s_LastSpriteSheet != nullptr && s_LastSpriteSheet->GetHash() == own->GetHash()
        && s_LastSpriteSheet->HasSameValues(*own))
    {
        s_LastSpriteSheet->AddRef();
        ReleaseCustomProperties();
        m_CustomProperties = s_LastSpriteSheet;
        return;
    }
    own->AddRef();
    ReleaseLastSpriteSheet(nullptr);
    s_LastSpriteSheet = own;
}

void SpriteRenderer::SetSpriteTextureProperties(ShaderPropertySheet& sheet, const SpriteRenderData& data)
{
    int32_t textureID = 0;
    Vector4f texelSize(0.0f, 0.0f, 0.0f, 0.0f);
    if (const Texture2D* texture = data.texture)
    {
        textureID = texture->GetTextureID();
        texelSize = Vector4f(texture->GetTexelSizeX(), texture->GetTexelSizeY(), float(texture->GetDataWidth()),
            float(texture->GetDataHeight()));
    }
    sheet.Reserve(3);
    sheet.SetTextureID(s_MainTexProperty, textureID, 2);
    sheet.SetVector(s_MainTexTexelSizeProperty, texelSize, false);
    if (!data.alphaTexture.IsNull())
    {
        const Texture2D* alpha = data.alphaTexture;
        sheet.SetTextureID(s_AlphaTexProperty, alpha != nullptr ? alpha->GetTextureID() : 0, 2);
    }
}

void SpriteRenderer::UpdateLocalAABB()
{
    const Sprite* sprite = m_Sprite;
    m_LocalAABB = sprite != nullptr ? sprite->ComputeBounds(Vector2f(0.0f, 0.0f), m_FlipX, m_FlipY) : AABB::zero;
}

void SpriteRenderer::UpdateTransformInfo()
{
    // Sprites are flat: their type always says non-uniform scale, and their bounds come from the
    // eight transformed corners.
    RefreshWorldMatrixAndBounds(2, true);
}

namespace
{
void WarnSpriteMaterialSlot(const SpriteRenderer& renderer)
{
    const CoreString message = FormatString("%s has more than 1 material attached to its SpriteRenderer. Use "
                                            "Debug Inspector to reset the SpriteRenderer's material list.",
        renderer.GetName());
    WriteLogEntry(message.c_str(), 0, __FILE_NAME__, __LINE__, kLogModeScriptWarning, renderer.GetInstanceID());
}

// Local space: the loop has set the world matrix; only the flips are applied here.
void DrawSpriteAlone(const SharedSpriteRenderData& data, const ColorRGBAf& color, bool flipX, bool flipY,
    const ShaderPropertySheet* properties, const VertexChannelBinding& channels)
{
    GfxDevice& device = *GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    const SpriteDrawLayout layout = SpriteLayoutFor(channels);
    const uint32_t vertexCount = uint32_t(data.vertices.size());
    const uint32_t indexCount = uint32_t(data.indices.size());
    DynamicVBOChunkHandle chunk;
    if (!vbo.GetChunk(layout.stride, vertexCount, indexCount, kPrimitiveTriangles, chunk))
        return;
    uint8_t* vertexWrite = static_cast<uint8_t*>(chunk.vertexData);
    uint16_t* indexWrite = static_cast<uint16_t*>(chunk.indexData);
    WriteSpriteGeometry(vertexWrite, indexWrite, layout.mask, FlipScale(flipX, flipY), data.vertices.data(), int(vertexCount), data.indices.data(), int(indexCount),
        SpriteVertexColor(color, IsLinearColorSpace()), 0);
    vbo.ReleaseChunk(chunk, vertexCount, indexCount);
    if (properties != nullptr)
        device.SetShaderPropertiesCopied(*properties);
    vbo.DrawChunk(chunk, channels, layout.format->GetAvailableChannels(), layout.declaration, nullptr, 0);
}

// What a sprite's render node draws from: the acquired triangles (a reference the node holds
// until the queue is cleaned up), the tint and the flips, as they were when the node was made.
struct SpriteRenderNodeData
{
    SharedSpriteRenderData* data;
    ColorRGBAf color;
    bool flipX;
    bool flipY;
};

void DrawSpriteRenderNode(const RenderNodeQueue& queue, int nodeIndex, const VertexChannelBinding& channels, int subsetIndex)
{
    const RenderNode& node = queue.GetNode(nodeIndex);
    if (subsetIndex >= 1)
    {
        WarnSpriteMaterialSlot(*static_cast<const SpriteRenderer*>(node.renderer));
        return;
    }
    const SpriteRenderNodeData& sprite = *queue.GetData<SpriteRenderNodeData>(uint32_t(node.rendererDataOffset));
    if (sprite.data != nullptr)
        DrawSpriteAlone(*sprite.data, sprite.color, sprite.flipX, sprite.flipY, node.customProperties, channels);
}

void ReleaseSpriteRenderNode(RenderNodeQueue& queue, int nodeIndex)
{
    SpriteRenderNodeData& sprite
        = *queue.GetData<SpriteRenderNodeData>(uint32_t(queue.GetNode(nodeIndex).rendererDataOffset));
    if (sprite.data != nullptr)
        sprite.data->Release(kMemSprites);
    sprite.data = nullptr;
}
} // namespace

void SpriteRenderer::Render(int subsetIndex, const VertexChannelBinding& channels)
{
    if (subsetIndex >= 1)
    {
        WarnSpriteMaterialSlot(*this);
        return;
    }
    SharedSpriteRenderData* data = AcquireRenderData();
    if (data == nullptr)
        return;
    DrawSpriteAlone(*data, m_Color, m_FlipX, m_FlipY, m_CustomProperties, channels);
    data->Release(kMemSprites);
}

int SpriteRenderer::AddAsRenderNode(RenderNodeQueue& queue, int listIndex, int nodeIndex, int replacementTag)
{
    // Without triangles there is nothing to draw.
    SharedSpriteRenderData* data = AcquireRenderData();
    if (data == nullptr)
        return -1;
    const int index = FlattenToRenderNode(queue, listIndex, nodeIndex, replacementTag);
    if (index < 0)
    {
        data->Release(kMemSprites);
        return -1;
    }
    const uint32_t offset = queue.AllocateData(sizeof(SpriteRenderNodeData));
    new (queue.GetData<SpriteRenderNodeData>(offset)) SpriteRenderNodeData {data, m_Color, m_FlipX, m_FlipY};
    RenderNode& node = queue.GetNode(index);
    node.rendererDataOffset = int32_t(offset);
    node.drawCallback = &DrawSpriteRenderNode;
    node.releaseCallback = &ReleaseSpriteRenderNode;
    return index;
}

// One pass of the walk per chunk: records of up to 64 sprites, at most 128 records and fewer
// than 32768 vertices per chunk, one draw per chunk. A sprite too large for any chunk is drawn
// alone.
void SpriteRenderer::RenderMultiple(const BatchInstance* instances, int count, const VertexChannelBinding& channels)
{
    GfxDevice& device = *GetGfxDevice();
    device.SetWorldMatrix(Matrix4x4f::identity);
    const SpriteDrawLayout layout = SpriteLayoutFor(channels);
    const bool linear = IsLinearColorSpace();
    dynamic_array<GeometryJobDesc> jobs(kMemTempAlloc);
    jobs.reserve(kJobsPerChunk);
    // Renderers of one sprite come in runs: its triangles are looked up once per run (no sprite,
    // id 0, has none).
    InstanceID runSprite = 0;
    SharedSpriteRenderData* runData = nullptr;

    int next = 0;
    while (next < count)
    {
        const uint32_t fence = device.GetGeometryJobHandles().Allocate();
        uint32_t vertexTotal = 0;
        jobs.clear();
        SpriteBatchJobData* open = nullptr;
        const SpriteRenderer* first = nullptr;
        auto closeRecord = [&]
        {
            GeometryJobDesc job;
            job.handle = fence;
            job.output = &open->output;
            job.vertexStride = int32_t(layout.stride);
            job.vertexCount = int32_t(open->vertexCount);
            job.indexCount = int32_t(open->indexCount);
            jobs.push_back(job);
            open = nullptr;
        };
        for (; next < count; ++next)
        {
            // The sprite, tint and flips of each renderer sit in its own allocation: asked for a
            // few renderers ahead, they arrive while the walk fills the records before them.
            const int aheadIndex = next + int(kRendererPrefetchDistance);
            if (aheadIndex < count)
            {
                if (const auto* ahead = static_cast<const SpriteRenderer*>(instances[aheadIndex].renderer))
                {
                    __builtin_prefetch(&ahead->m_Sprite);
                    __builtin_prefetch(&ahead->m_FlipY);
                }
            }
            const BatchInstance& instance = instances[next];
            SpriteRenderer* renderer = static_cast<SpriteRenderer*>(instance.renderer);
            if (renderer == nullptr)
                continue;
            if (renderer->GetSpriteInstanceID() != runSprite)
            {
                runSprite = renderer->GetSpriteInstanceID();
                runData = renderer->GetDrawableRenderData();
            }
            SharedSpriteRenderData* data = runData;
            if (data == nullptr)
                continue;
            const uint32_t vertices = uint32_t(data->vertices.size());
            if (vertices >= kMaxBatchVertices)
            {
                // Never fits a chunk: drawn alone, so that the walk goes on past it.
                if (vertexTotal == 0)
                {
                    device.SetWorldMatrix(instance.matrix);
                    renderer->Render(0, channels);
                    device.SetWorldMatrix(Matrix4x4f::identity);
                    continue;
                }
                break;
            }
            // Taken up again by the next chunk.
            if (vertexTotal + vertices >= kMaxBatchVertices)
                break;
            if (open == nullptr)
                open = NewSpriteBatchJob(vertexTotal, layout.mask, linear);
            if (first == nullptr)
                first = renderer;
            const uint32_t index = open->count++;
            if (index == 0 || open->Slot(index - 1).data != data)
            {
                data->AddRef();
                open->references |= uint64_t(1) << index;
            }
            new (&open->Slot(index))
                SpriteBatchSlot {data, renderer->m_Color, &instance.matrix, renderer->m_FlipX, renderer->m_FlipY};
            open->vertexCount += vertices;
            open->indexCount += uint32_t(data->indices.size());
            vertexTotal += vertices;
            // The chunk closes once its 128th record has been started: at most 127 x 64 + 1 sprites.
            const size_t startedRecords = jobs.size() + 1;
            if (open->count == kSpritesPerJob)
                closeRecord();
            if (startedRecords == kJobsPerChunk)
            {
                ++next;
                break;
            }
        }
        if (open != nullptr)
            closeRecord();
        if (jobs.empty())
        {
            device.GetGeometryJobHandles().Free(fence);
            continue;
        }
        DynamicVBOChunkHandle chunk;
        device.ScheduleDynamicVBOGeometryJobs(
            &BatchGeometryJob, jobs.data(), int(jobs.size()), kPrimitiveTriangles, &chunk);
        device.WaitGeometryJob(fence);
        if (first->m_CustomProperties != nullptr)
            device.SetShaderPropertiesCopied(*first->m_CustomProperties);
        device.GetDynamicVBO().DrawChunk(
            chunk, channels, layout.format->GetAvailableChannels(), layout.declaration, nullptr, 0);
    }
}

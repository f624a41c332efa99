/*
 * Keeps a sprite's triangles in a reference-counted block and derives its quad positions and
 * texture coordinates. Code that changes the block goes through AcquireUniqueData, which splits
 * off a copy while a draw still holds the old one. Draws get the block from GetDrawableData or
 * AcquireForDraw, which return null when there is nothing to draw. GenerateQuad sets uvTransform
 * together with the positions, and RefreshUVs later combines the two once the texture and its size
 * are known.
 */
#include "Runtime/MeshRendering/SpriteRenderData.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <new>

namespace
{
SharedSpriteRenderData* NewSharedSpriteRenderData(const SharedSpriteRenderData* source)
{
    void* memory
        = AllocateForNew(sizeof(SharedSpriteRenderData), kMemSprites, alignof(SharedSpriteRenderData), __FILE__, __LINE__);
    return source != nullptr ? new (memory) SharedSpriteRenderData(*source) : new (memory) SharedSpriteRenderData();
}
} // namespace

SharedSpriteRenderData::SharedSpriteRenderData()
    : vertices(kMemSprites)
    , indices(kMemSprites)
{
}

// The base is default-constructed, not copied, so the copy does not take over the source's
// reference count.
SharedSpriteRenderData::SharedSpriteRenderData(const SharedSpriteRenderData& other)
    : ThreadSharedObject()
    , vertices(other.vertices)
    , indices(other.indices)
{
}

SpriteRenderData::SpriteRenderData() = default;

SpriteRenderData::~SpriteRenderData()
{
    // Gives up only this sprite's reference; a draw that still holds one keeps the block alive.
    if (m_Shared != nullptr)
        m_Shared->Release(kMemSprites);
}

SharedSpriteRenderData& SpriteRenderData::GetSharedData()
{
    if (m_Shared == nullptr)
        m_Shared = NewSharedSpriteRenderData(nullptr);
    return *m_Shared;
}

SharedSpriteRenderData& SpriteRenderData::AcquireUniqueData()
{
    if (m_Shared != nullptr && m_Shared->GetRefCount() > 1)
    {
        // Copy before releasing: once our reference is gone, a job may drop the last one and free
        // the source.
        SharedSpriteRenderData* copy = NewSharedSpriteRenderData(m_Shared);
        m_Shared->Release(kMemSprites);
        m_Shared = copy;
    }
    return GetSharedData();
}

SharedSpriteRenderData* SpriteRenderData::GetDrawableData()
{
    SharedSpriteRenderData& shared = GetSharedData();
    // The caller gets a plain pointer, which a later AcquireUniqueData may replace and release.
    return shared.vertices.empty() || shared.indices.empty() ? nullptr : &shared;
}

SharedSpriteRenderData* SpriteRenderData::AcquireForDraw()
{
    SharedSpriteRenderData* shared = GetDrawableData();
    if (shared != nullptr)
        shared->AddRef();
    return shared;
}

// Four corners around the pivot, in world units:
//   0 ---- 1
//   |    / |
//   2 ---- 3     triangles 0 1 2, 2 1 3
void SpriteRenderData::GenerateQuad(const Rectf& rect, const Vector2f& offset, float pixelsToUnits)
{
    const float p = pixelsToUnits;
    const float a = rect.width * 0.5f;
    const float b = rect.height * 0.5f;
    // Maps positions back to texture pixels; the offset cancels out. With rect.x 10, width 32,
    // offset.x 4 and p 100, the left corner is at -0.2 and the pixel offset is 30, so -0.2 * 100 +
    // 30 gives 10.
    uvTransform = Vector4f(p, rect.x + a + offset.x, p, rect.y + b + offset.y);
    SharedSpriteRenderData& shared = AcquireUniqueData();
    shared.vertices.resize_initialized(4);
    shared.vertices[0].pos = Vector3f((-a - offset.x) / p, (b - offset.y) / p, 0.0f);
    shared.vertices[1].pos = Vector3f((a - offset.x) / p, (b - offset.y) / p, 0.0f);
    shared.vertices[2].pos = Vector3f((-a - offset.x) / p, (-b - offset.y) / p, 0.0f);
    shared.vertices[3].pos = Vector3f((a - offset.x) / p, (-b - offset.y) / p, 0.0f);
    // Placeholders until RefreshUVs runs. The pending flag is not set here, so after an earlier
    // refresh the caller must mark it or force.
    for (SpriteVertex& vertex : shared.vertices)
        vertex.uv = Vector2f(0.0f, 0.0f);
    const uint16_t quad[6] = {0, 1, 2, 2, 1, 3};
    shared.indices.assign(quad, quad + 6);
}

void SpriteRenderData::RefreshUVs(bool force, const Vector2f& pivot, const Rectf& rect)
{
    // Each early return leaves the pending flag as it was, so a texture that is not ready yet is
    // retried on a later call.
    if (!m_UVRefreshPending && !force)
        return;
    const Texture2D* resolved = texture;
    if (resolved == nullptr)
        return;
    // Device sizes: a texture padded to a power of two on the device maps into its used part.
    const float width = float(resolved->GetGLWidth());
    const float height = float(resolved->GetGLHeight());
    if (width <= 0.0f || height <= 0.0f)
        return;
    ComputeSpriteVertexUVs(AcquireUniqueData(), width, height, pivot, rect);
    m_UVRefreshPending = false;
}

void SpriteRenderData::ComputeSpriteVertexUVs(
    SharedSpriteRenderData& shared, float width, float height, const Vector2f& pivot, const Rectf& rect) const
{
    const Vector4f& t = uvTransform;
    // Edges of the texture area in pixels. Mirroring subtracts from their sum: with edges 10 and
    // 42, pixel 10 becomes 52 - 10 = 42.
    const float left = t.y - rect.width * pivot.x + textureRectOffset.x;
    const float right = left + textureRect.width;
    const float bottom = t.w - rect.height * pivot.y + textureRectOffset.y;
    const float top = bottom + textureRect.height;
    // For example, 0x44 is the tight mesh bit plus rotation code 1.
    const uint32_t rotation = (settingsRaw & kSpriteRotationMask) >> kSpriteRotationShift;
    for (SpriteVertex& vertex : shared.vertices)
    {
        const float x = vertex.pos.x;
        const float y = vertex.pos.y;
        const float u = (x * t.x + t.y) / width;
        const float v = (y * t.z + t.w) / height;
        switch (rotation)
        {
            case 0: vertex.uv = Vector2f(u, v); break;
            case 1: vertex.uv = Vector2f((left + right) / width - u, v); break;
            case 2: vertex.uv = Vector2f(u, (bottom + top) / height - v); break;
            case 3: vertex.uv = Vector2f((left + right) / width - u, (bottom + top) / height - v); break;
            case 4: vertex.uv = Vector2f((y * t.x + t.y) / width, (x * t.z + t.w) / height); break;
            // Other codes keep the UVs the vertices already have.
            default: break;
        }
    }
}

bool SpriteRenderData::ValidateTriangles()
{
    SharedSpriteRenderData& shared = GetSharedData();
    const size_t vertexCount = shared.vertices.size();
    // An empty mesh passes; indices without vertices, or a count such as 7, fail.
    bool valid = shared.indices.size() % 3 == 0 && (shared.indices.empty() || vertexCount != 0);
    for (size_t i = 0; valid && i < shared.indices.size(); ++i)
        valid = shared.indices[i] < vertexCount;
    if (!valid)
        DropTriangles();
    return valid;
}

void SpriteRenderData::DropTriangles()
{
    // When a draw shares the block, the copy is emptied and the draw keeps its triangles.
    SharedSpriteRenderData& unique = AcquireUniqueData();
    unique.vertices.clear_dealloc();
    unique.indices.clear_dealloc();
}

#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Rectf.h"
#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/CoreServices/Math/Vector4f.h"
#include "Runtime/CoreServices/Utilities/ThreadSharedObject.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Serialization/Transfer/MathTransferProxies.h"

#include <cstdint>
#include <type_traits>

#include "Runtime/Texturing/Texture2D.h"
class TypeTreeReadTransfer;

// One sprite vertex: a sprite-local position (z = 0) and its UV. Only the position is stored;
// UVs are always recomputed from the texture.
struct SpriteVertex
{
    Vector3f pos;
    Vector2f uv;

    static const char* GetTypeString() { return "SpriteVertex"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        Vector3fTransferProxy position {pos};
        transfer.Transfer(position, "pos");
        if constexpr (std::is_same_v<TransferFunction, TypeTreeReadTransfer>)
        {
            // Version 1 stored the UV too.
            if (transfer.IsStoredVersion(1))
            {
                Vector2fTransferProxy stored {uv};
                transfer.Transfer(stored, "uv");
            }
        }
    }
};
static_assert(sizeof(SpriteVertex) == 20, "what the sprite vertex writers read");

// A sprite's triangles, shared with the draws that hold a reference (label 78).
class SharedSpriteRenderData : public ThreadSharedObject
{
public:
    SharedSpriteRenderData();
    SharedSpriteRenderData(const SharedSpriteRenderData& other);

    dynamic_array<SpriteVertex> vertices;
    dynamic_array<uint16_t> indices;
};

// "settingsRaw" bits.
enum SpriteSettingsBits : uint32_t
{
    kSpritePacked = 1u << 0,
    kSpritePackedAsRectangle = 1u << 1,
    kSpriteRotationShift = 2,
    kSpriteRotationMask = 0xFu << 2,
    kSpriteMeshTight = 1u << 6,
};

// What a sprite draws: its texture(s), the texture area its mesh covers, how positions map to
// texture pixels, and the shared triangles. The sprite writes its triangles only through a block
// nobody else holds (copy on write), so a draw holding the old block keeps it unchanged.
//
// Threads: main thread; draws on job workers read the block through their own reference.
class SpriteRenderData
{
public:
    SpriteRenderData();
    ~SpriteRenderData();
    SpriteRenderData(const SpriteRenderData&) = delete;
    SpriteRenderData& operator=(const SpriteRenderData&) = delete;

    // The block, created empty when missing.
    SharedSpriteRenderData& GetSharedData();
    // The block, private to this sprite (copied first when shared).
    SharedSpriteRenderData& AcquireUniqueData();
    // The block for a draw, null without vertices or indices; uncounted.
    SharedSpriteRenderData* GetDrawableData();
    // As GetDrawableData, with a counted reference.
    SharedSpriteRenderData* AcquireForDraw();

    void GenerateQuad(const Rectf& rect, const Vector2f& offset, float pixelsToUnits);
    // Recomputes the vertex UVs when pending (or forced) and the texture resolves.
    void RefreshUVs(bool force, const Vector2f& pivot, const Rectf& rect);
    void MarkUVRefreshPending() { m_UVRefreshPending = true; }
    bool IsUVRefreshPending() const { return m_UVRefreshPending; }
    // The stored triangles name only stored vertices; false (and nothing kept) otherwise.
    bool ValidateTriangles();
    void DropTriangles();

    template<class TransferFunction> void Transfer(TransferFunction& transfer);
    static const char* GetTypeString() { return "SpriteRenderData"; }

    PPtr<Texture2D> texture;
    PPtr<Texture2D> alphaTexture;
    Rectf textureRect;
    Vector2f textureRectOffset;
    uint32_t settingsRaw = 0;
    Vector4f uvTransform {1.0f, 0.0f, 1.0f, 0.0f};

private:
    // Each vertex's UV from its position over the texture's device size, mirrored or swapped by
    // the rotation code of "settingsRaw".
    void ComputeSpriteVertexUVs(
        SharedSpriteRenderData& shared, float width, float height, const Vector2f& pivot, const Rectf& rect) const;

    bool m_UVRefreshPending = true;
    SharedSpriteRenderData* m_Shared = nullptr;
};

template<class TransferFunction> void SpriteRenderData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(texture, "texture");
    transfer.Transfer(alphaTexture, "alphaTexture");
    SharedSpriteRenderData& shared = TransferFunction::kIsReading ? AcquireUniqueData() : GetSharedData();
    transfer.Transfer(shared.vertices, "vertices");
    transfer.Transfer(shared.indices, "indices");
    transfer.Align();
    RectfTransferProxy rect {textureRect};
    transfer.Transfer(rect, "textureRect");
    Vector2fTransferProxy offset {textureRectOffset};
    transfer.Transfer(offset, "textureRectOffset");
    transfer.Transfer(settingsRaw, "settingsRaw");
    Vector4fTransferProxy uv {uvTransform};
    transfer.Transfer(uv, "uvTransform");
}

#pragma once

#include "Runtime/CoreServices/Math/Geometry/AABB.h"
#include "Runtime/CoreServices/Math/Rectf.h"
#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/CoreServices/Math/Vector4f.h"
#include "Runtime/MeshRendering/SpriteRenderData.h"
#include "Runtime/ObjectModel/NamedObject.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"

#include <cstdint>

class Texture2D;

// A rectangle of a texture with a pivot, a nine-slice border, a pixels-per-unit scale and a
// small triangle mesh around the pivot. It owns no drawing code: renderers read its texture,
// UVs and triangles.
//
// Threads: created, loaded and changed on the main thread.
class Sprite : public NamedObject
{
    RADIR_OBJECT_CLASS(Sprite, NamedObject, 213)

public:
    Sprite(MemoryLabel label, ObjectCreationMode mode);
    ~Sprite() override;

    void OnAfterLoad(AwakeFromLoadMode mode) override;
    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    // Fills the sprite from a texture region: a mesh traced around the opaque pixels for the
    // tight mesh type (regions of at least 32 x 32 of a texture that keeps its pixels), else the
    // quad, with the mesh type recorded.
    void CreateFromTexture(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, uint32_t extrude,
        int meshType, const Vector4f& border, float pixelsToUnits);

    SpriteRenderData& GetRenderData() { return m_RD; }
    const SpriteRenderData& GetRenderData() const { return m_RD; }
    // Sprite-local bounds: centred on the rectangle around the pivot, 0.1 deep.
    AABB ComputeBounds(const Vector2f& offset, bool flipX, bool flipY) const;
    Vector4f GetPadding() const;
    Vector4f GetOuterUVs() const;
    Vector4f GetInnerUVs() const;
    Vector2f GetMinSize() const { return Vector2f(m_Border.x + m_Border.z, m_Border.y + m_Border.w); }

    const Rectf& GetRect() const { return m_Rect; }
    const Vector2f& GetOffset() const { return m_Offset; }
    const Vector4f& GetBorder() const { return m_Border; }
    float GetPixelsToUnits() const { return m_PixelsToUnits; }

    // Every live sprite recomputes its UVs at its next after-load pass (textures reloaded).
    static void MarkAllSpritesForUVRefresh();

private:
    Vector2f ComputePivot() const;
    // The texture's padded device size; false without a texture.
    bool GetTextureDeviceSize(float& width, float& height) const;
    void ReportDamagedTriangles() const;

    Rectf m_Rect;
    Vector2f m_Offset;
    Vector4f m_Border;
    SpriteRenderData m_RD;
    float m_PixelsToUnits = 100.0f;
    uint32_t m_Extrude = 0;
    bool m_IsPolygon = false;
};

template<class TransferFunction> void Sprite::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    RectfTransferProxy rect {m_Rect};
    transfer.Transfer(rect, "m_Rect");
    Vector2fTransferProxy offset {m_Offset};
    transfer.Transfer(offset, "m_Offset");
    Vector4fTransferProxy border {m_Border};
    transfer.Transfer(border, "m_Border");
    transfer.Transfer(m_PixelsToUnits, "m_PixelsToUnits");
    transfer.Transfer(m_Extrude, "m_Extrude");
    transfer.Transfer(m_IsPolygon, "m_IsPolygon");
    transfer.Align();
    transfer.Transfer(m_RD, "m_RD");
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
    {
        // Counts beyond the bytes left read as empty arrays and leave the stream out of bounds.
        bool damaged = !m_RD.ValidateTriangles();
        if constexpr (requires { transfer.GetCursor().IsOutOfBounds(); })
        {
            if (transfer.GetCursor().IsOutOfBounds())
            {
                m_RD.DropTriangles();
                damaged = true;
            }
        }
        if (damaged)
            ReportDamagedTriangles();
    }
}

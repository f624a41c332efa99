/*
 * Builds a sprite from a texture region and answers geometry and UV queries about it.
 * CreateFromTexture stores the full rectangle, the pivot offset and the render data's texture
 * rectangle, which the padding, UV and bounds queries later combine. Serialized sprites get the
 * same fields from Transfer, and OnAfterLoad then refreshes the UVs from them. Positions and
 * borders are kept in texels; bounds are divided by the pixels-per-unit scale.
 */
#include "Runtime/MeshRendering/Sprite.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/MeshRendering/SpriteOutlineMesh.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Texturing/Texture2D.h"

#include <algorithm>

RADIR_IMPLEMENT_OBJECT_CLASS(Sprite)
RADIR_IMPLEMENT_RUN_TRANSFER(Sprite)

Sprite::Sprite(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode)
{
}

Sprite::~Sprite() = default;

// Inverts the offset computed in CreateFromTexture, against the texture rectangle's size: offset
// -16 over a width of 64 gives 0.5 - 0.25 = 0.25. A zero-sized axis falls back to the centre
// instead of dividing by zero.
Vector2f Sprite::ComputePivot() const
{
    const Rectf& area = m_RD.textureRect;
    return Vector2f(area.width != 0.0f ? 0.5f + m_Offset.x / area.width : 0.5f,
        area.height != 0.0f ? 0.5f + m_Offset.y / area.height : 0.5f);
}

void Sprite::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    m_RD.RefreshUVs(false, ComputePivot(), m_Rect);
}

// Called from the reading Transfer, once the triangles failed validation or were dropped because
// the stream ran out of bounds.
void Sprite::ReportDamagedTriangles() const
{
    const CoreString message = FormatString(
        "Sprite '%s' is damaged: its indices pass its vertices or its counts exceed its data. It is not drawn.",
        GetName());
    RADIR_LOG_ERROR_OBJECT(message.c_str(), GetInstanceID());
}

void Sprite::CreateFromTexture(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, uint32_t extrude,
    int meshType, const Vector4f& border, float pixelsToUnits)
{
    m_Rect = rect;
    // The offset runs from the rectangle's centre to the pivot, so the rectangle's position
    // cancels out: width 64 with pivot 0.25 gives 16 - 32 = -16.
    m_Offset = Vector2f(rect.width * pivot.x + rect.x - (rect.x + rect.width * 0.5f),
        rect.height * pivot.y + rect.y - (rect.y + rect.height * 0.5f));
    m_PixelsToUnits = pixelsToUnits;
    m_Extrude = extrude;
    m_Border = border;
    m_IsPolygon = false;
    m_RD.texture = texture;
    const bool tight = rect.width >= 32.0f && rect.height >= 32.0f && meshType == 1 && texture != nullptr
        && texture->GetTextureData() != nullptr;
    if (tight)
    {
        SharedSpriteRenderData& shared = m_RD.AcquireUniqueData();
        Rectf tightRect(0.0f, 0.0f, 0.0f, 0.0f);
        GenerateSpriteOutlineMesh(texture, rect, m_Offset, extrude, pixelsToUnits, shared.vertices, shared.indices,
            tightRect, m_RD.uvTransform);
        // The outline's rectangle is relative to the region, so the region's corner is added to
        // get texture coordinates.
        m_RD.textureRect = Rectf(tightRect.x + rect.x, tightRect.y + rect.y, tightRect.width, tightRect.height);
        m_RD.settingsRaw |= kSpriteMeshTight;
    }
    else
    {
        m_RD.GenerateQuad(rect, m_Offset, pixelsToUnits);
        m_RD.textureRect = rect;
        // The requested type is recorded even when a quad was built: a 16 x 16 region with
        // meshType 1 still sets the tight flag.
        m_RD.settingsRaw = (m_RD.settingsRaw & ~uint32_t(kSpriteMeshTight)) | ((meshType & 1) != 0 ? uint32_t(kSpriteMeshTight) : 0u);
    }
    // Needs the final textureRect from either branch; for a quad it is zero.
    m_RD.textureRectOffset = Vector2f(m_RD.textureRect.x - rect.x, m_RD.textureRect.y - rect.y);
    m_RD.MarkUVRefreshPending();
}

AABB Sprite::ComputeBounds(const Vector2f& offset, bool flipX, bool flipY) const
{
    const float p = m_PixelsToUnits;
    float x0 = (-0.5f * m_Rect.width - m_Offset.x) / p + offset.x;
    float x1 = (0.5f * m_Rect.width - m_Offset.x) / p + offset.x;
    float y0 = (-0.5f * m_Rect.height - m_Offset.y) / p + offset.y;
    float y1 = (0.5f * m_Rect.height - m_Offset.y) / p + offset.y;
    // Mirroring negates and swaps the edges to keep x0 <= x1: -0.16..0.48 becomes -0.48..0.16. The
    // caller's offset is already added, so it is mirrored too.
    if (flipX)
    {
        const float left = -x1;
        x1 = -x0;
        x0 = left;
    }
    if (flipY)
    {
        const float bottom = -y1;
        y1 = -y0;
        y0 = bottom;
    }
    return AABB(Vector3f((x0 + x1) * 0.5f, (y0 + y1) * 0.5f, 0.0f),
        Vector3f((x1 - x0) * 0.5f, (y1 - y0) * 0.5f, 0.1f));
}

// Texels trimmed from the left, bottom, right and top: a 64 wide rectangle with offset 4 and area
// width 50 leaves 10 on the right.
Vector4f Sprite::GetPadding() const
{
    const Rectf& area = m_RD.textureRect;
    const Vector2f& offset = m_RD.textureRectOffset;
    return Vector4f(offset.x, offset.y, m_Rect.width - offset.x - area.width, m_Rect.height - offset.y - area.height);
}

// On false the outputs stay unwritten, so callers must return before dividing by them.
bool Sprite::GetTextureDeviceSize(float& width, float& height) const
{
    const Texture2D* texture = m_RD.texture;
    if (texture == nullptr || texture->GetGLWidth() <= 0 || texture->GetGLHeight() <= 0)
        return false;
    width = float(texture->GetGLWidth());
    height = float(texture->GetGLHeight());
    return true;
}

Vector4f Sprite::GetOuterUVs() const
{
    float width, height;
    if (!GetTextureDeviceSize(width, height))
        return Vector4f(0.0f, 0.0f, 1.0f, 1.0f);
    const Rectf& area = m_RD.textureRect;
    return Vector4f(area.x / width, area.y / height, (area.x + area.width) / width, (area.y + area.height) / height);
}

Vector4f Sprite::GetInnerUVs() const
{
    float width, height;
    if (!GetTextureDeviceSize(width, height))
        return Vector4f(0.0f, 0.0f, 1.0f, 1.0f);
    const Rectf& area = m_RD.textureRect;
    const Vector4f padding = GetPadding();
    // Borders are measured from the full rectangle but the area is already trimmed, so padding is
    // subtracted: border 12 with padding 4 lies 8 texels inside the area.
    return Vector4f((area.x + m_Border.x - padding.x) / width, (area.y + m_Border.y - padding.y) / height,
        (area.x + area.width - (m_Border.z - padding.z)) / width,
        (area.y + area.height - (m_Border.w - padding.w)) / height);
}

void Sprite::MarkAllSpritesForUVRefresh()
{
    dynamic_array<Object*> sprites(kMemTempAlloc);
    Object::FindObjectsOfType(kClassID, sprites, false);
    for (Object* sprite : sprites)
        static_cast<Sprite*>(sprite)->m_RD.MarkUVRefreshPending();
}

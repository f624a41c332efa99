/*
 * Creates sprites from a texture rectangle and reads their geometry back for scripts. The shorter
 * creation forms supply defaults and call the full Create, which passes its structs by address to
 * a single internal call. Struct-valued getters work the other way round: a zeroed local is filled
 * by the engine through a pointer and returned by value. DataUtility applies that same pattern to
 * UVs, padding and minimum size, taking the sprite as an argument.
 */
#include "ScriptApi/Rendering/Sprite.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine
{
Sprite* Sprite::Create(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit, uint32_t extrude,
    SpriteMeshType meshType, Vector4 border)
{
    // The structs cross the boundary as by-reference parameters. Taking the address of the
    // by-value parameters is enough, since they live until this call returns.
    return INTERNAL_CALL_Create(texture, &rect, &pivot, pixelsPerUnit, extrude, meshType, &border);
}

Sprite* Sprite::CreateWithMeshType(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
    uint32_t extrude, SpriteMeshType meshType)
{
    // An empty initializer gives a border of four zeros, so the sprite has no border on any side.
    return Create(texture, rect, pivot, pixelsPerUnit, extrude, meshType, Vector4 {});
}

Sprite* Sprite::CreateWithExtrude(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit, uint32_t extrude)
{
    return Create(texture, rect, pivot, pixelsPerUnit, extrude, SpriteMeshType::Tight, Vector4 {});
}

Sprite* Sprite::CreateWithPixelsPerUnit(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
{
    // Without further arguments the sprite gets an extrude of 0 and a Tight mesh, so a caller who
    // wants the whole rectangle as geometry must use a longer form and pass FullRect.
    return Create(texture, rect, pivot, pixelsPerUnit, 0, SpriteMeshType::Tight, Vector4 {});
}

Sprite* Sprite::CreateDefault(Texture2D* texture, Rect rect, Vector2 pivot)
{
    // Uses 100 texture pixels per world unit: a rectangle of 200 by 50 pixels becomes a sprite of
    // 2 by 0.5 units.
    return Create(texture, rect, pivot, 100.0f, 0, SpriteMeshType::Tight, Vector4 {});
}

Sprite* Sprite::INTERNAL_CALL_Create(Texture2D* texture, Rect* rect, Vector2* pivot, float pixelsPerUnit,
    uint32_t extrude, SpriteMeshType meshType, Vector4* border)
{
    return RADIR_INTERNAL_CALL(Sprite * (*)(Texture2D*, Rect*, Vector2*, float, uint32_t, SpriteMeshType, Vector4*),
        "RadirEngine.Sprite::INTERNAL_CALL_Create(RadirEngine.Texture2D,RadirEngine.Rect&,RadirEngine.Vector2&,"
        "System.Single,System.UInt32,RadirEngine.SpriteMeshType,RadirEngine.Vector4&)")(
        texture, rect, pivot, pixelsPerUnit, extrude, meshType, border);
}

Rect Sprite::get_rect()
{
    // Zeroed so that the result is an empty rectangle if the engine leaves it unwritten.
    Rect rect {};
    RADIR_INTERNAL_CALL(void (*)(Sprite*, Rect*), "RadirEngine.Sprite::INTERNAL_get_rect(RadirEngine.Rect&)")
    (this, &rect);
    return rect;
}

float Sprite::get_pixelsPerUnit()
{
    return RADIR_INTERNAL_CALL(float (*)(Sprite*), "RadirEngine.Sprite::get_pixelsPerUnit()")(this);
}

Texture2D* Sprite::get_texture()
{
    return RADIR_INTERNAL_CALL(Texture2D * (*)(Sprite*), "RadirEngine.Sprite::get_texture()")(this);
}

Rect Sprite::get_textureRect()
{
    Rect rect {};
    // The internal call carries an INTERNAL_ name and returns through the pointer, while scripts
    // see the ordinary getter registered below.
    RADIR_INTERNAL_CALL(void (*)(Sprite*, Rect*), "RadirEngine.Sprite::INTERNAL_get_textureRect(RadirEngine.Rect&)")
    (this, &rect);
    return rect;
}

Vector4 Sprite::get_border()
{
    Vector4 border {};
    RADIR_INTERNAL_CALL(void (*)(Sprite*, Vector4*), "RadirEngine.Sprite::INTERNAL_get_border(RadirEngine.Vector4&)")
    (this, &border);
    return border;
}

namespace Sprites
{
Vector4 DataUtility::GetInnerUV(Sprite* sprite)
{
    Vector4 uv {};
    RADIR_INTERNAL_CALL(void (*)(Sprite*, Vector4*),
        "RadirEngine.Sprites.DataUtility::INTERNAL_CALL_GetInnerUV(RadirEngine.Sprite,RadirEngine.Vector4&)")
    (sprite, &uv);
    return uv;
}

Vector4 DataUtility::GetOuterUV(Sprite* sprite)
{
    Vector4 uv {};
    RADIR_INTERNAL_CALL(void (*)(Sprite*, Vector4*),
        "RadirEngine.Sprites.DataUtility::INTERNAL_CALL_GetOuterUV(RadirEngine.Sprite,RadirEngine.Vector4&)")
    (sprite, &uv);
    return uv;
}

Vector4 DataUtility::GetPadding(Sprite* sprite)
{
    Vector4 padding {};
    RADIR_INTERNAL_CALL(void (*)(Sprite*, Vector4*),
        "RadirEngine.Sprites.DataUtility::INTERNAL_CALL_GetPadding(RadirEngine.Sprite,RadirEngine.Vector4&)")
    (sprite, &padding);
    return padding;
}

// For a border of (4, 6, 4, 10) the result is (8, 16): 4 + 4 across and 6 + 10 down. The sum is
// made by the engine, not here.
Vector2 DataUtility::GetMinSize(Sprite* sprite)
{
    Vector2 size {};
    // This call is named Internal_GetMinSize, without the INTERNAL_CALL_ prefix of the three
    // above. The string is the lookup key, so its spelling has to be kept.
    RADIR_INTERNAL_CALL(void (*)(Sprite*, Vector2*),
        "RadirEngine.Sprites.DataUtility::Internal_GetMinSize(RadirEngine.Sprite,RadirEngine.Vector2&)")
    (sprite, &size);
    return size;
}

// Registered under the nested managed namespace, matching the prefix used in the call signatures
// above.
RADIR_MANAGED_CLASS(DataUtility, managed::Object, "RadirEngine.Sprites", "DataUtility")
{
    builder.Sealed();
    RADIR_METHOD(GetInnerUV);
    RADIR_METHOD(GetOuterUV);
    RADIR_METHOD(GetPadding);
    RADIR_METHOD(GetMinSize);
}
} // namespace Sprites

RADIR_MANAGED_ENUM(SpriteMeshType, "RadirEngine", "SpriteMeshType")

RADIR_MANAGED_CLASS(Sprite, Object, "RadirEngine", "Sprite")
{
    builder.Sealed();
    // All five creation functions appear to scripts as Create, told apart by argument count:
    // seven, six, five, four or three.
    RADIR_METHOD(Create);
    RADIR_METHOD_AS("Create", &Sprite::CreateWithMeshType);
    RADIR_METHOD_AS("Create", &Sprite::CreateWithExtrude);
    RADIR_METHOD_AS("Create", &Sprite::CreateWithPixelsPerUnit);
    RADIR_METHOD_AS("Create", &Sprite::CreateDefault);
    RADIR_METHOD(get_rect);
    RADIR_METHOD(get_pixelsPerUnit);
    RADIR_METHOD(get_texture);
    RADIR_METHOD(get_textureRect);
    RADIR_METHOD(get_border);
}
} // namespace RadirEngine

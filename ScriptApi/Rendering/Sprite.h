#pragma once

#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Rendering/Texture.h"

#include <cstdint>

namespace RadirEngine
{
// The geometry of a new sprite: the whole rectangle, or a tight outline of its opaque pixels.
enum class SpriteMeshType : int32_t
{
    FullRect = 0,
    Tight = 1,
};
RADIR_MANAGED_TYPE(SpriteMeshType);

// A rectangle of a texture drawn as a 2D object.
struct Sprite : Object
{
    static Sprite* Create(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit, uint32_t extrude,
        SpriteMeshType meshType, Vector4 border);
    static Sprite* CreateWithMeshType(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
        uint32_t extrude, SpriteMeshType meshType);
    static Sprite* CreateWithExtrude(
        Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit, uint32_t extrude);
    static Sprite* CreateWithPixelsPerUnit(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit);
    static Sprite* CreateDefault(Texture2D* texture, Rect rect, Vector2 pivot);

    Rect get_rect();
    float get_pixelsPerUnit();
    Texture2D* get_texture();
    // Raises for a sprite packed tightly into an atlas, which has no rectangle of its own.
    Rect get_textureRect();
    Vector4 get_border();

    static Sprite* INTERNAL_CALL_Create(Texture2D* texture, Rect* rect, Vector2* pivot, float pixelsPerUnit,
        uint32_t extrude, SpriteMeshType meshType, Vector4* border);
};
RADIR_MANAGED_TYPE(Sprite);

namespace Sprites
{
// What the UI library needs of a sprite to build image meshes.
struct DataUtility : managed::Object
{
    static Vector4 GetInnerUV(Sprite* sprite);
    static Vector4 GetOuterUV(Sprite* sprite);
    static Vector4 GetPadding(Sprite* sprite);
    // (border x + border z, border y + border w).
    static Vector2 GetMinSize(Sprite* sprite);
};
RADIR_MANAGED_TYPE(DataUtility);
} // namespace Sprites
} // namespace RadirEngine

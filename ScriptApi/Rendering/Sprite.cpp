#include "ScriptApi/Rendering/Sprite.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine
{
Sprite* Sprite::Create(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit, uint32_t extrude,
    SpriteMeshType meshType, Vector4 border)
{
    return INTERNAL_CALL_Create(texture, &rect, &pivot, pixelsPerUnit, extrude, meshType, &border);
}

Sprite* Sprite::CreateWithMeshType(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
    uint32_t extrude, SpriteMeshType meshType)
{
    return Create(texture, rect, pivot, pixelsPerUnit, extrude, meshType, Vector4 {});
}

Sprite* Sprite::CreateWithExtrude(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit, uint32_t extrude)
{
    return Create(texture, rect, pivot, pixelsPerUnit, extrude, SpriteMeshType::Tight, Vector4 {});
}

Sprite* Sprite::CreateWithPixelsPerUnit(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
{
    return Create(texture, rect, pivot, pixelsPerUnit, 0, SpriteMeshType::Tight, Vector4 {});
}

Sprite* Sprite::CreateDefault(Texture2D* texture, Rect rect, Vector2 pivot)
{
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

RADIR_MANAGED_ENUM(SpriteMeshType, "RadirEngine", "SpriteMeshType")

RADIR_MANAGED_CLASS(Sprite, Object, "RadirEngine", "Sprite")
{
    builder.Sealed();
    RADIR_METHOD(Create);
    RADIR_METHOD_AS("Create", &Sprite::CreateWithMeshType);
    RADIR_METHOD_AS("Create", &Sprite::CreateWithExtrude);
    RADIR_METHOD_AS("Create", &Sprite::CreateWithPixelsPerUnit);
    RADIR_METHOD_AS("Create", &Sprite::CreateDefault);
}
} // namespace RadirEngine

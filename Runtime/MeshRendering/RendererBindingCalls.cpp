/*
 * Exposes renderers and sprites to managed code as internal calls. The handlers turn the managed
 * object into its native one, forward to a method on it, and convert the answer back, wrapping
 * native objects and writing structs through a pointer the caller supplies.
 * RegisterRendererBindingCalls ties them to their managed names and has to run before scripts use
 * them.
 */
#include "Runtime/MeshRendering/RendererBindingCalls.h"

#include "Runtime/CoreServices/Math/Rectf.h"
#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/CoreServices/Math/Vector4f.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/MeshRendering/Renderer.h"
#include "Runtime/MeshRendering/Sprite.h"
#include "Runtime/Texturing/Texture2D.h"

namespace
{
// Used where an object is required, as the result is dereferenced at once. Arguments that may be
// absent go through ScriptingObjectGetCachedPtr instead and are tested for null.
Renderer& ScriptRenderer(ScriptingObjectPtr self)
{
    return *ScriptingObjectToNative<Renderer>(self);
}

// An empty slot reaches scripts as a null reference, and GetManagedWrapper is only asked about
// real materials.
ScriptingObjectPtr MaterialWrapper(Radir::Material* material)
{
    return material != nullptr ? GetManagedWrapper(material) : nullptr;
}

bool RendererGetEnabled(ScriptingObjectPtr self)
{
    return ScriptRenderer(self).GetEnabled();
}

void RendererSetShadowCastingMode(ScriptingObjectPtr self, int32_t mode)
{
    ScriptRenderer(self).SetShadowCastingMode(uint8_t(mode));
}

void RendererSetReceiveShadows(ScriptingObjectPtr self, bool receive)
{
    ScriptRenderer(self).SetReceiveShadows(receive);
}

ScriptingObjectPtr RendererGetMaterial(ScriptingObjectPtr self)
{
    // Reading this property can change the renderer: when slot 0 does not yet hold the renderer's
    // own copy, one is made and stored there. Later reads of the shared material then return that
    // copy too.
    return MaterialWrapper(ScriptRenderer(self).GetInstantiatedMaterial(0));
}

ScriptingObjectPtr RendererGetSharedMaterial(ScriptingObjectPtr self)
{
    Renderer& renderer = ScriptRenderer(self);
    // Returns what the slot holds without making a copy, so edits made through it reach whatever
    // else uses the same material.
    return renderer.GetMaterialCount() > 0 ? MaterialWrapper(renderer.GetMaterial(0)) : nullptr;
}

void RendererSetSharedMaterial(ScriptingObjectPtr self, ScriptingObjectPtr material)
{
    Renderer& renderer = ScriptRenderer(self);
    // Makes sure slot 0 exists, because SetMaterialInstanceID does not check its index. Zero slots
    // become one, one stays as it is, and a renderer with two or more keeps its other materials.
    if (renderer.GetMaterialCount() < 2)
        renderer.SetMaterialCount(1);
    Object* native = ScriptingObjectGetCachedPtr(material);
    // A material without a native object is stored as id 0, which empties the slot.
    renderer.SetMaterialInstanceID(native != nullptr ? native->GetInstanceID() : InstanceID(0), 0);
}

void RendererSetSortingLayerName(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    // The converted string is a temporary that lives until the end of this whole statement, so the
    // pointer stays valid during the call. Splitting the line would leave it dangling unless the
    // string were kept in a variable.
    ScriptRenderer(self).SetSortingLayerName(name != nullptr ? ScriptingStringToUTF8(name).c_str() : "");
}

int32_t RendererGetSortingLayerID(ScriptingObjectPtr self)
{
    return ScriptRenderer(self).GetSortingLayerID();
}

int32_t RendererGetSortingOrder(ScriptingObjectPtr self)
{
    return ScriptRenderer(self).GetSortingOrder();
}

void RendererSetSortingOrder(ScriptingObjectPtr self, int32_t order)
{
    // The renderer stores the order in 16 bits, so the range that survives the cast is -32768 to
    // 32767.
    ScriptRenderer(self).SetSortingOrder(int16_t(order));
}

// A null or destroyed texture makes no sprite. The rectangle must lie inside the texture on all
// four sides: a negative corner would have outline tracing read pixels before the image.
ScriptingObjectPtr SpriteInternalCallCreate(ScriptingObjectPtr texture, const Rectf* rect, const Vector2f* pivot,
    float pixelsToUnits, uint32_t extrude, int32_t meshType, const Vector4f* border)
{
    Object* native = ScriptingObjectGetCachedPtr(texture);
    // The cast also filters by type: an object that is not a Texture2D gives null and ends the
    // same way as a missing texture.
    Texture2D* source = native != nullptr ? Object::DynamicCast<Texture2D>(native) : nullptr;
    if (source == nullptr)
        return nullptr;
    // Touching the far edge is allowed. On a 64-pixel-wide texture, x = 32 with width 32 ends at
    // 64 and passes, while x = 33 ends at 65 and raises the exception.
    if (rect->x < 0.0f || rect->y < 0.0f || rect->x + rect->width > float(source->GetDataWidth())
        || rect->y + rect->height > float(source->GetDataHeight()))
        RaiseArgumentException("Could not create sprite (%f, %f, %f, %f) from a %dx%d texture.", rect->x, rect->y,
            rect->width, rect->height, source->GetDataWidth(), source->GetDataHeight());
    auto* sprite = static_cast<Sprite*>(
        Object::CreateByClassID(Sprite::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // The order matters: Reset comes before CreateFromTexture fills in the content, and
    // OnAfterLoad runs only once the sprite is complete. The managed wrapper is made last, so
    // scripts never receive a half-built sprite.
    sprite->Reset();
    sprite->CreateFromTexture(source, *rect, *pivot, extrude, meshType, *border, pixelsToUnits);
    sprite->OnAfterLoad(kAwakeNewObject);
    return GetManagedWrapper(sprite);
}

const Sprite& ScriptSprite(ScriptingObjectPtr self)
{
    return *ScriptingObjectToNative<Sprite>(self);
}

// Struct results go out through the pointer and not as a return value; the other struct getters
// below follow the same pattern.
void SpriteGetRect(ScriptingObjectPtr self, Rectf* rect)
{
    *rect = ScriptSprite(self).GetRect();
}

float SpriteGetPixelsPerUnit(ScriptingObjectPtr self)
{
    return ScriptSprite(self).GetPixelsToUnits();
}

ScriptingObjectPtr SpriteGetTexture(ScriptingObjectPtr self)
{
    // The texture comes from the render data, which may hold none, and scripts then get null.
    Texture2D* texture = ScriptSprite(self).GetRenderData().texture;
    return texture != nullptr ? GetManagedWrapper(texture) : nullptr;
}

// Tight packing keeps no rectangle of the atlas that belongs to the sprite alone.
void SpriteGetTextureRect(ScriptingObjectPtr self, Rectf* rect)
{
    const SpriteRenderData& data = ScriptSprite(self).GetRenderData();
    // Only the two lowest bits are compared, so higher bits do not affect the outcome: raw values
    // 1 and 5 both raise, 0 and 4 both pass. The test stands before the write so that an invalid
    // rectangle is not handed out.
    if ((data.settingsRaw & 3u) == 1u)
        RaiseRadirException("Sprite is not rectangle-packed. TextureRect is invalid.");
    *rect = data.textureRect;
}

void SpriteGetBorder(ScriptingObjectPtr self, Vector4f* border)
{
    *border = ScriptSprite(self).GetBorder();
}

// In this call and the three after it the sprite is an ordinary argument, since the managed side
// calls them on DataUtility and not on the sprite itself.
void DataUtilityGetInnerUV(ScriptingObjectPtr sprite, Vector4f* uvs)
{
    *uvs = ScriptSprite(sprite).GetInnerUVs();
}

void DataUtilityGetOuterUV(ScriptingObjectPtr sprite, Vector4f* uvs)
{
    *uvs = ScriptSprite(sprite).GetOuterUVs();
}

void DataUtilityGetPadding(ScriptingObjectPtr sprite, Vector4f* padding)
{
    *padding = ScriptSprite(sprite).GetPadding();
}

void DataUtilityGetMinSize(ScriptingObjectPtr sprite, Vector2f* size)
{
    *size = ScriptSprite(sprite).GetMinSize();
}
} // namespace

void RegisterRendererBindingCalls()
{
    // Mono finds an internal call by its name string and does not compare the native parameters
    // with the managed declaration, so a changed name or signature must be changed on both sides
    // together. The handlers' own names are free to change. Being static, the table stays valid
    // after this function returns.
    static const InternalCallEntry calls[] = {
        RADIR_ENGINE_CALL("Renderer::get_enabled", RendererGetEnabled),
        RADIR_ENGINE_CALL("Renderer::set_shadowCastingMode", RendererSetShadowCastingMode),
        RADIR_ENGINE_CALL("Renderer::set_receiveShadows", RendererSetReceiveShadows),
        RADIR_ENGINE_CALL("Renderer::get_material", RendererGetMaterial),
        RADIR_ENGINE_CALL("Renderer::get_sharedMaterial", RendererGetSharedMaterial),
        RADIR_ENGINE_CALL("Renderer::set_sharedMaterial", RendererSetSharedMaterial),
        RADIR_ENGINE_CALL("Renderer::set_sortingLayerName", RendererSetSortingLayerName),
        RADIR_ENGINE_CALL("Renderer::get_sortingLayerID", RendererGetSortingLayerID),
        RADIR_ENGINE_CALL("Renderer::get_sortingOrder", RendererGetSortingOrder),
        RADIR_ENGINE_CALL("Renderer::set_sortingOrder", RendererSetSortingOrder),
        RADIR_ENGINE_CALL("Sprite::INTERNAL_CALL_Create", SpriteInternalCallCreate),
        RADIR_ENGINE_CALL("Sprite::INTERNAL_get_rect", SpriteGetRect),
        RADIR_ENGINE_CALL("Sprite::get_pixelsPerUnit", SpriteGetPixelsPerUnit),
        RADIR_ENGINE_CALL("Sprite::get_texture", SpriteGetTexture),
        RADIR_ENGINE_CALL("Sprite::INTERNAL_get_textureRect", SpriteGetTextureRect),
        RADIR_ENGINE_CALL("Sprite::INTERNAL_get_border", SpriteGetBorder),
        RADIR_ENGINE_CALL("Sprites.DataUtility::INTERNAL_CALL_GetInnerUV", DataUtilityGetInnerUV),
        RADIR_ENGINE_CALL("Sprites.DataUtility::INTERNAL_CALL_GetOuterUV", DataUtilityGetOuterUV),
        RADIR_ENGINE_CALL("Sprites.DataUtility::INTERNAL_CALL_GetPadding", DataUtilityGetPadding),
        RADIR_ENGINE_CALL("Sprites.DataUtility::Internal_GetMinSize", DataUtilityGetMinSize),
    };
    ScriptingAddInternalCalls(calls);
}

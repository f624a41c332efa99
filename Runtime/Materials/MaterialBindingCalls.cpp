/*
 * Bridges managed material calls to the native Material. A handler turns the wrapper it gets into
 * a native material, converts names, null strings and null textures where needed, and forwards to
 * one Material method, so the rules about saved and runtime values stay in Material.
 * RegisterMaterialBindingCalls hands the handlers to the scripting layer as a table that pairs
 * managed names with functions.
 */
#include "Runtime/Materials/MaterialBindingCalls.h"

#include "Runtime/Materials/Material.h"
#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Mono/ManagedStringArg.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Texturing/Texture.h"

namespace
{
Radir::Material& ScriptMaterial(ScriptingObjectPtr self)
{
    return *ScriptingObjectToNative<Radir::Material>(self);
}

// The wrapper exists before its native object: the source is copied with hide flags 0, then the
// copy is connected to the wrapper, which later calls resolve through.
void MaterialInternalCreateWithMaterial(ScriptingObjectPtr self, ScriptingObjectPtr source)
{
    Radir::Material* copy = Radir::Material::CreateMaterialCopy(*ScriptingObjectToNative<Radir::Material>(source), 0);
    ConnectManagedWrapper(self, copy);
}

void MaterialSetColor(ScriptingObjectPtr self, int32_t id, const ColorRGBAf* color)
{
    ScriptMaterial(self).SetColor(id, *color);
}

void MaterialGetColor(ScriptingObjectPtr self, int32_t id, ColorRGBAf* color)
{
    *color = ScriptMaterial(self).GetColor(id);
}

void MaterialSetFloat(ScriptingObjectPtr self, int32_t id, float value)
{
    ScriptMaterial(self).SetFloat(id, value);
}

void MaterialSetTexture(ScriptingObjectPtr self, int32_t id, ScriptingObjectPtr texture)
{
    // Material::SetTexture accepts a null texture: it stores an empty reference and passes no
    // texture info to the runtime sheet.
    ScriptMaterial(self).SetTexture(id, static_cast<Texture*>(ScriptingObjectGetCachedPtr(texture)));
}

ScriptingObjectPtr MaterialGetTexture(ScriptingObjectPtr self, int32_t id)
{
    Texture* texture = ScriptMaterial(self).GetTexture(id);
    // A property without a texture gives a null managed reference, so no wrapper is requested for
    // it.
    return texture != nullptr ? GetManagedWrapper(texture) : nullptr;
}

// Scale only: the offset the material has stays.
void MaterialSetTextureScale(ScriptingObjectPtr self, ScriptingStringPtr name, const Vector2f* scale)
{
    Radir::Material& material = ScriptMaterial(self);
    const int32_t id = ManagedStringArg::ToPropertyID(&name);
    const Vector4f current = material.GetTextureScaleAndOffset(id);
    // The setter writes all four numbers, so the offset is read back first: a current value of (1,
    // 1, 0.5, 0) with a new scale of (2, 2) is stored as (2, 2, 0.5, 0).
    material.SetTextureScaleAndOffset(id, *scale, Vector2f(current.z, current.w));
}

void MaterialGetTextureScaleAndOffset(ScriptingObjectPtr self, ScriptingStringPtr name, Vector4f* scaleOffset)
{
    *scaleOffset = ScriptMaterial(self).GetTextureScaleAndOffset(ManagedStringArg::ToPropertyID(&name));
}

bool MaterialHasProperty(ScriptingObjectPtr self, int32_t id)
{
    return ScriptMaterial(self).HasProperty(id);
}

void MaterialEnableKeyword(ScriptingObjectPtr self, ScriptingStringPtr keyword)
{
    // A null managed string becomes an empty keyword. A temporary made by the conversion lives
    // until the whole expression ends, so the character pointer stays valid during the call.
    ScriptMaterial(self).EnableKeyword(keyword != nullptr ? ScriptingStringToUTF8(keyword).c_str() : "");
}

void MaterialDisableKeyword(ScriptingObjectPtr self, ScriptingStringPtr keyword)
{
    ScriptMaterial(self).DisableKeyword(keyword != nullptr ? ScriptingStringToUTF8(keyword).c_str() : "");
}
} // namespace

void RegisterMaterialBindingCalls()
{
    // The table is static, so its entries outlive this function.
    static const InternalCallEntry calls[] = {
        RADIR_ENGINE_CALL("Material::Internal_CreateWithMaterial", MaterialInternalCreateWithMaterial),
        RADIR_ENGINE_CALL("Material::INTERNAL_CALL_SetColor", MaterialSetColor),
        RADIR_ENGINE_CALL("Material::INTERNAL_CALL_GetColor", MaterialGetColor),
        RADIR_ENGINE_CALL("Material::SetFloat", MaterialSetFloat),
        RADIR_ENGINE_CALL("Material::SetTexture", MaterialSetTexture),
        RADIR_ENGINE_CALL("Material::GetTexture", MaterialGetTexture),
        RADIR_ENGINE_CALL("Material::INTERNAL_CALL_SetTextureScale", MaterialSetTextureScale),
        RADIR_ENGINE_CALL("Material::Internal_GetTextureScaleAndOffset", MaterialGetTextureScaleAndOffset),
        RADIR_ENGINE_CALL("Material::HasProperty", MaterialHasProperty),
        RADIR_ENGINE_CALL("Material::EnableKeyword", MaterialEnableKeyword),
        RADIR_ENGINE_CALL("Material::DisableKeyword", MaterialDisableKeyword),
    };
    ScriptingAddInternalCalls(calls);
}

/*
 * Lets scripts turn property names into ids and set global colours, floats and textures by id. The
 * setters write straight into the property sheet of the default pass context, so a value is shared
 * by whatever draws with that context. RegisterShaderBindingCalls ties the functions to their
 * script-side names and has to run before scripts use them.
 */
#include "Runtime/Materials/ShaderBindingCalls.h"

#include "Runtime/CoreServices/Math/ColorRGBAf.h"
#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Mono/ManagedStringArg.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/Texture.h"
#include "Runtime/Texturing/TextureShaderInfo.h"

namespace
{
int32_t ShaderPropertyToID(ScriptingStringPtr name)
{
    return ManagedStringArg::ToPropertyID(&name);
}

// Colours and vectors are one kind in the global sheet; scripts' colours are stored unconverted.
void ShaderSetGlobalColor(int32_t id, const ColorRGBAf* color)
{
    GetDefaultPassContext().properties.SetVector(id, Vector4f(color->r, color->g, color->b, color->a), false);
}

void ShaderSetGlobalFloat(int32_t id, float value)
{
    GetDefaultPassContext().properties.SetFloat(id, false, value);
}

void ShaderSetGlobalTexture(int32_t id, ScriptingObjectPtr texture)
{
    // With no native object, or one that is not a Texture, a default-constructed info is stored,
    // so the call still replaces the earlier texture.
    Object* native = ScriptingObjectGetCachedPtr(texture);
    const Texture* source = native != nullptr ? Object::DynamicCast<Texture>(native) : nullptr;
    ShaderTextureInfo info;
    if (source != nullptr)
        info = GetShaderTextureInfo(*source);
    GetDefaultPassContext().properties.SetTexture(id, &info);
}
} // namespace

void RegisterShaderBindingCalls()
{
    // Signatures must agree with the script declarations: the colour arrives by address, ids and
    // floats by value.
    static const InternalCallEntry calls[] = {
        RADIR_ENGINE_CALL("Shader::PropertyToID", ShaderPropertyToID),
        RADIR_ENGINE_CALL("Shader::INTERNAL_CALL_SetGlobalColor", ShaderSetGlobalColor),
        RADIR_ENGINE_CALL("Shader::SetGlobalFloat", ShaderSetGlobalFloat),
        RADIR_ENGINE_CALL("Shader::SetGlobalTexture", ShaderSetGlobalTexture),
    };
    ScriptingAddInternalCalls(calls);
}

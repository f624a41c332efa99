/*
 * Gives scripts shader property ids and lets them set global shader values. The forms that take a
 * name turn it into an id with PropertyToID and then call the id form. Colours and vectors meet in
 * one internal call that takes a Color by pointer, while floats and textures have calls of their
 * own.
 */
#include "ScriptApi/Rendering/Shader.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Rendering/Texture.h"

namespace RadirEngine
{
int32_t Shader::PropertyToID(managed::String* name)
{
    return RADIR_INTERNAL_CALL(int32_t(*)(managed::String*), "RadirEngine.Shader::PropertyToID(System.String)")(name);
}

void Shader::SetGlobalColorByName(managed::String* propertyName, Color color)
{
    // A null name becomes id -1, which is still passed on to the setter.
    SetGlobalColorById(PropertyToID(propertyName), color);
}

void Shader::SetGlobalColorById(int32_t nameID, Color color)
{
    // The parameter is this function's own copy, so its address stays valid for the length of the
    // call.
    INTERNAL_CALL_SetGlobalColor(nameID, &color);
}

void Shader::SetGlobalVectorById(int32_t nameID, Vector4 vec)
{
    // Components are copied in order without scaling or clamping here, so (2, 0, -1, 1) is passed
    // on with those same four values.
    Color color {vec.x, vec.y, vec.z, vec.w};
    INTERNAL_CALL_SetGlobalColor(nameID, &color);
}

void Shader::SetGlobalFloatByName(managed::String* propertyName, float value)
{
    SetGlobalFloat(PropertyToID(propertyName), value);
}

void Shader::SetGlobalFloat(int32_t nameID, float value)
{
    RADIR_INTERNAL_CALL(void (*)(int32_t, float), "RadirEngine.Shader::SetGlobalFloat(System.Int32,System.Single)")
    (nameID, value);
}

void Shader::SetGlobalTexture(int32_t nameID, Texture* tex)
{
    RADIR_INTERNAL_CALL(
        void (*)(int32_t, Texture*), "RadirEngine.Shader::SetGlobalTexture(System.Int32,RadirEngine.Texture)")
    (nameID, tex);
}

void Shader::INTERNAL_CALL_SetGlobalColor(int32_t nameID, Color* color)
{
    RADIR_INTERNAL_CALL(
        void (*)(int32_t, Color*), "RadirEngine.Shader::INTERNAL_CALL_SetGlobalColor(System.Int32,RadirEngine.Color&)")
    (nameID, color);
}

RADIR_MANAGED_CLASS(Shader, Object, "RadirEngine", "Shader")
{
    builder.Sealed();
    RADIR_METHOD(PropertyToID);
    // Both C++ forms share one managed name; the first parameter, string or int, selects between
    // them.
    RADIR_METHOD_AS("SetGlobalColor", &Shader::SetGlobalColorByName);
    RADIR_METHOD_AS("SetGlobalColor", &Shader::SetGlobalColorById);
    RADIR_METHOD_AS("SetGlobalVector", &Shader::SetGlobalVectorById);
    RADIR_METHOD_AS("SetGlobalFloat", &Shader::SetGlobalFloatByName);
    RADIR_METHOD(SetGlobalFloat);
    RADIR_METHOD(SetGlobalTexture);
}
} // namespace RadirEngine

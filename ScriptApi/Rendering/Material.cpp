/*
 * Lets scripts read and change a native material through internal calls, each found by a managed
 * signature string. The forms that take a property name mostly turn it into an id with
 * Shader::PropertyToID and forward to the id form, which makes the call; texture scale, texture
 * offset and keywords pass the string itself. Colors, vectors and scales cross as pointers to
 * locals that the native side reads or fills during the call. The block at the end publishes the
 * methods under their managed names, where several C++ names become overloads of one.
 */
#include "ScriptApi/Rendering/Material.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Rendering/Shader.h"

namespace RadirEngine
{
namespace
{
// The color and main texture shortcuts depend on these exact spellings, so they address something
// only when the material's shader declares properties with these names.
constexpr const char* kMainColorName = "_Color";
constexpr const char* kMainTextureName = "_MainTex";

// Makes a new managed string on every call, because the id lookup and the scale call take
// managed::String and not a C literal. Code that sets a property often avoids this cost by keeping
// the id and using the id forms.
managed::String* PropertyText(const char* name)
{
    return managed::String::NewFromUTF8(name);
}
} // namespace

// Serves as the managed constructor: the managed object already exists as this, and the native
// side is asked to set it up from source, which is passed on untested.
void Material::ConstructCopy(Material* source)
{
    Internal_CreateWithMaterial(this, source);
}

// Runs through GetColorByName and then GetColorById, so one read costs a string, an id lookup and
// the native call.
Color Material::GetColorProperty()
{
    return GetColorByName(PropertyText(kMainColorName));
}

void Material::SetColorProperty(Color color)
{
    SetColorByName(PropertyText(kMainColorName), color);
}

Texture* Material::GetMainTexture()
{
    // Resolves the id here and calls the id form directly, which gives the same result as
    // GetTextureByName with the same string.
    return GetTexture(Shader::PropertyToID(PropertyText(kMainTextureName)));
}

void Material::SetMainTexture(Texture* texture)
{
    SetTexture(Shader::PropertyToID(PropertyText(kMainTextureName)), texture);
}

void Material::SetMainTextureScale(Vector2 scale)
{
    // The native scale call is keyed by string, so no id is looked up. The address is that of the
    // by-value parameter and is valid only until this method returns.
    INTERNAL_CALL_SetTextureScale(this, PropertyText(kMainTextureName), &scale);
}

void Material::SetColorByName(managed::String* propertyName, Color color)
{
    SetColorById(Shader::PropertyToID(propertyName), color);
}

// Color setters end here, whether they start from the property or from a name. The native side
// gets a pointer to this call's own copy, so the caller's color can't be changed through it.
void Material::SetColorById(int32_t nameID, Color color)
{
    INTERNAL_CALL_SetColor(this, nameID, &color);
}

Color Material::GetColorByName(managed::String* propertyName)
{
    return GetColorById(Shader::PropertyToID(propertyName));
}

Color Material::GetColorById(int32_t nameID)
{
    // Initialised before the call so that the returned color is defined even if the native side
    // writes nothing to it.
    Color color {};
    INTERNAL_CALL_GetColor(this, nameID, &color);
    return color;
}

void Material::SetVectorById(int32_t nameID, Vector4 vector)
{
    // Vectors and colors share one native setter, so the four components are repacked in order:
    // (1, 2, 3, 4) is sent as a color with components 1, 2, 3, 4. Nothing is clamped to the 0 to 1
    // range here.
    Color color {vector.x, vector.y, vector.z, vector.w};
    INTERNAL_CALL_SetColor(this, nameID, &color);
}

void Material::SetFloatByName(managed::String* propertyName, float value)
{
    SetFloat(Shader::PropertyToID(propertyName), value);
}

void Material::SetFloat(int32_t nameID, float value)
{
    // The function type and the signature text must agree: Int32 is int32_t, Single is float, and
    // the receiver is passed first although the text doesn't list it. Change one and the other has
    // to follow, or the arguments are misread.
    RADIR_INTERNAL_CALL(
        void (*)(Material*, int32_t, float), "RadirEngine.Material::SetFloat(System.Int32,System.Single)")
    (this, nameID, value);
}

void Material::SetIntByName(managed::String* propertyName, int32_t value)
{
    // A float holds integers exactly only up to 16777216 in magnitude; 16777217 would be stored as
    // 16777216.
    SetFloat(Shader::PropertyToID(propertyName), float(value));
}

void Material::SetTextureByName(managed::String* propertyName, Texture* texture)
{
    SetTexture(Shader::PropertyToID(propertyName), texture);
}

void Material::SetTexture(int32_t nameID, Texture* texture)
{
    RADIR_INTERNAL_CALL(
        void (*)(Material*, int32_t, Texture*), "RadirEngine.Material::SetTexture(System.Int32,RadirEngine.Texture)")
    (this, nameID, texture);
}

Texture* Material::GetTextureByName(managed::String* propertyName)
{
    return GetTexture(Shader::PropertyToID(propertyName));
}

Texture* Material::GetTexture(int32_t nameID)
{
    return RADIR_INTERNAL_CALL(Texture * (*)(Material*, int32_t), "RadirEngine.Material::GetTexture(System.Int32)")(
        this, nameID);
}

void Material::SetTextureScale(managed::String* propertyName, Vector2 scale)
{
    INTERNAL_CALL_SetTextureScale(this, propertyName, &scale);
}

Vector2 Material::GetTextureScale(managed::String* propertyName)
{
    // The native side has one call for both values and packs them into four floats: x and y are
    // the scale, z and w the offset. A result of (2, 3, 0.5, 0) gives scale (2, 3) here and offset
    // (0.5, 0) in GetTextureOffset.
    Vector4 scaleOffset {};
    Internal_GetTextureScaleAndOffset(this, propertyName, &scaleOffset);
    return Vector2 {scaleOffset.x, scaleOffset.y};
}

Vector2 Material::GetTextureOffset(managed::String* propertyName)
{
    Vector4 scaleOffset {};
    Internal_GetTextureScaleAndOffset(this, propertyName, &scaleOffset);
    return Vector2 {scaleOffset.z, scaleOffset.w};
}

bool Material::HasPropertyByName(managed::String* propertyName)
{
    return HasProperty(Shader::PropertyToID(propertyName));
}

bool Material::HasProperty(int32_t nameID)
{
    return RADIR_INTERNAL_CALL(bool (*)(Material*, int32_t), "RadirEngine.Material::HasProperty(System.Int32)")(
        this, nameID);
}

void Material::EnableKeyword(managed::String* keyword)
{
    // Keywords are passed as strings; they don't go through PropertyToID, which is for properties.
    RADIR_INTERNAL_CALL(void (*)(Material*, managed::String*), "RadirEngine.Material::EnableKeyword(System.String)")(
        this, keyword);
}

void Material::DisableKeyword(managed::String* keyword)
{
    RADIR_INTERNAL_CALL(void (*)(Material*, managed::String*), "RadirEngine.Material::DisableKeyword(System.String)")(
        this, keyword);
}

// Being static, it names the new material as an explicit first parameter, and so the managed
// signature lists the Material type twice.
void Material::Internal_CreateWithMaterial(Material* self, Material* source)
{
    RADIR_INTERNAL_CALL(void (*)(Material*, Material*),
        "RadirEngine.Material::Internal_CreateWithMaterial(RadirEngine.Material,RadirEngine.Material)")(self, source);
}

void Material::INTERNAL_CALL_SetColor(Material* self, int32_t nameID, Color* color)
{
    // The trailing & in the signature marks a by-reference argument, which is a plain pointer on
    // this side. The getter below uses the same shape, with the native side writing through it.
    RADIR_INTERNAL_CALL(void (*)(Material*, int32_t, Color*),
        "RadirEngine.Material::INTERNAL_CALL_SetColor(RadirEngine.Material,System.Int32,RadirEngine.Color&)")
    (self, nameID, color);
}

void Material::INTERNAL_CALL_GetColor(Material* self, int32_t nameID, Color* color)
{
    RADIR_INTERNAL_CALL(void (*)(Material*, int32_t, Color*),
        "RadirEngine.Material::INTERNAL_CALL_GetColor(RadirEngine.Material,System.Int32,RadirEngine.Color&)")
    (self, nameID, color);
}

void Material::INTERNAL_CALL_SetTextureScale(Material* self, managed::String* propertyName, Vector2* scale)
{
    RADIR_INTERNAL_CALL(void (*)(Material*, managed::String*, Vector2*),
        "RadirEngine.Material::INTERNAL_CALL_SetTextureScale(RadirEngine.Material,System.String,RadirEngine."
        "Vector2&)")(self, propertyName, scale);
}

void Material::Internal_GetTextureScaleAndOffset(Material* self, managed::String* propertyName, Vector4* scaleOffset)
{
    RADIR_INTERNAL_CALL(void (*)(Material*, managed::String*, Vector4*),
        "RadirEngine.Material::Internal_GetTextureScaleAndOffset(RadirEngine.Material,System.String,RadirEngine."
        "Vector4&)")
    (self, propertyName, scaleOffset);
}

// RADIR_METHOD publishes a method under its C++ name, and RADIR_METHOD_AS is used where the
// managed name differs. A method left out of this block stays callable from C++ but isn't
// published to scripts.
RADIR_MANAGED_CLASS(Material, Object, "RadirEngine", "Material")
{
    RADIR_CONSTRUCTOR(ConstructCopy);
    RADIR_METHOD_AS("get_color", &Material::GetColorProperty);
    RADIR_METHOD_AS("set_color", &Material::SetColorProperty);
    RADIR_METHOD_AS("get_mainTexture", &Material::GetMainTexture);
    RADIR_METHOD_AS("set_mainTexture", &Material::SetMainTexture);
    RADIR_METHOD_AS("set_mainTextureScale", &Material::SetMainTextureScale);
    // Both forms are published as SetColor and are told apart by their first parameter, a string
    // or an id. The other name and id pairs below work the same way.
    RADIR_METHOD_AS("SetColor", &Material::SetColorByName);
    RADIR_METHOD_AS("SetColor", &Material::SetColorById);
    RADIR_METHOD_AS("GetColor", &Material::GetColorByName);
    RADIR_METHOD_AS("GetColor", &Material::GetColorById);
    RADIR_METHOD_AS("SetVector", &Material::SetVectorById);
    RADIR_METHOD_AS("SetFloat", &Material::SetFloatByName);
    // The id form already carries the managed name, so it needs no alias and joins the line above
    // as a second overload.
    RADIR_METHOD(SetFloat);
    RADIR_METHOD_AS("SetInt", &Material::SetIntByName);
    RADIR_METHOD_AS("SetTexture", &Material::SetTextureByName);
    RADIR_METHOD(SetTexture);
    RADIR_METHOD_AS("GetTexture", &Material::GetTextureByName);
    RADIR_METHOD(GetTexture);
    RADIR_METHOD(SetTextureScale);
    RADIR_METHOD(GetTextureScale);
    RADIR_METHOD(GetTextureOffset);
    RADIR_METHOD_AS("HasProperty", &Material::HasPropertyByName);
    RADIR_METHOD(HasProperty);
    RADIR_METHOD(EnableKeyword);
    RADIR_METHOD(DisableKeyword);
    // Marked private because scripts get to it by way of the copy constructor.
    RADIR_METHOD(Internal_CreateWithMaterial).Private();
}
} // namespace RadirEngine

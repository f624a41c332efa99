#include "ScriptApi/Rendering/Material.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine
{
namespace
{
managed::String* MaterialPropertyText(const char* name)
{
    return managed::String::NewFromUTF8(name);
}
} // namespace

void Material::ConstructCopy(Material* source)
{
    Internal_CreateWithMaterial(this, source);
}

Color Material::get_color()
{
    return GetColor(MaterialPropertyText("_Color"));
}

void Material::set_color(Color color)
{
    SetColor(MaterialPropertyText("_Color"), color);
}

Texture* Material::get_mainTexture()
{
    return GetTexture(MaterialPropertyText("_MainTex"));
}

void Material::set_mainTexture(Texture* texture)
{
    SetTexture(MaterialPropertyText("_MainTex"), texture);
}

void Material::SetColor(managed::String* propertyName, Color color)
{
    INTERNAL_CALL_SetColor(this, propertyName, &color);
}

Color Material::GetColor(managed::String* propertyName)
{
    Color color {};
    INTERNAL_CALL_GetColor(this, propertyName, &color);
    return color;
}

void Material::SetFloat(managed::String* propertyName, float value)
{
    RADIR_INTERNAL_CALL(void (*)(Material*, managed::String*, float),
        "RadirEngine.Material::SetFloat(System.String,System.Single)")(this, propertyName, value);
}

void Material::SetTexture(managed::String* propertyName, Texture* texture)
{
    RADIR_INTERNAL_CALL(void (*)(Material*, managed::String*, Texture*),
        "RadirEngine.Material::SetTexture(System.String,RadirEngine.Texture)")(this, propertyName, texture);
}

Texture* Material::GetTexture(managed::String* propertyName)
{
    return RADIR_INTERNAL_CALL(Texture * (*)(Material*, managed::String*),
        "RadirEngine.Material::GetTexture(System.String)")(this, propertyName);
}

void Material::SetTextureScale(managed::String* propertyName, Vector2 scale)
{
    INTERNAL_CALL_SetTextureScale(this, propertyName, &scale);
}

Vector2 Material::GetTextureScale(managed::String* propertyName)
{
    Vector4 scaleOffset {};
    Internal_GetTextureScaleAndOffset(propertyName, &scaleOffset);
    return Vector2 {scaleOffset.x, scaleOffset.y};
}

Vector2 Material::GetTextureOffset(managed::String* propertyName)
{
    Vector4 scaleOffset {};
    Internal_GetTextureScaleAndOffset(propertyName, &scaleOffset);
    return Vector2 {scaleOffset.z, scaleOffset.w};
}

bool Material::HasProperty(managed::String* propertyName)
{
    return RADIR_INTERNAL_CALL(bool (*)(Material*, managed::String*),
        "RadirEngine.Material::HasProperty(System.String)")(this, propertyName);
}

void Material::EnableKeyword(managed::String* keyword)
{
    RADIR_INTERNAL_CALL(void (*)(Material*, managed::String*), "RadirEngine.Material::EnableKeyword(System.String)")(
        this, keyword);
}

void Material::DisableKeyword(managed::String* keyword)
{
    RADIR_INTERNAL_CALL(void (*)(Material*, managed::String*), "RadirEngine.Material::DisableKeyword(System.String)")(
        this, keyword);
}

void Material::Internal_CreateWithMaterial(Material* self, Material* source)
{
    RADIR_INTERNAL_CALL(void (*)(Material*, Material*),
        "RadirEngine.Material::Internal_CreateWithMaterial(RadirEngine.Material,RadirEngine.Material)")(self, source);
}

void Material::INTERNAL_CALL_SetColor(Material* self, managed::String* propertyName, Color* color)
{
    RADIR_INTERNAL_CALL(void (*)(Material*, managed::String*, Color*),
        "RadirEngine.Material::INTERNAL_CALL_SetColor(RadirEngine.Material,System.String,RadirEngine.Color&)")(
        self, propertyName, color);
}

void Material::INTERNAL_CALL_GetColor(Material* self, managed::String* propertyName, Color* color)
{
    RADIR_INTERNAL_CALL(void (*)(Material*, managed::String*, Color*),
        "RadirEngine.Material::INTERNAL_CALL_GetColor(RadirEngine.Material,System.String,RadirEngine.Color&)")(
        self, propertyName, color);
}

void Material::INTERNAL_CALL_SetTextureScale(Material* self, managed::String* propertyName, Vector2* scale)
{
    RADIR_INTERNAL_CALL(void (*)(Material*, managed::String*, Vector2*),
        "RadirEngine.Material::INTERNAL_CALL_SetTextureScale(RadirEngine.Material,System.String,RadirEngine."
        "Vector2&)")(self, propertyName, scale);
}

void Material::Internal_GetTextureScaleAndOffset(managed::String* propertyName, Vector4* scaleOffset)
{
    RADIR_INTERNAL_CALL(void (*)(Material*, managed::String*, Vector4*),
        "RadirEngine.Material::Internal_GetTextureScaleAndOffset(System.String,RadirEngine.Vector4&)")(
        this, propertyName, scaleOffset);
}

RADIR_MANAGED_CLASS(Material, Object, "RadirEngine", "Material")
{
    RADIR_CONSTRUCTOR(ConstructCopy);
    RADIR_METHOD(get_color);
    RADIR_METHOD(set_color);
    RADIR_METHOD(get_mainTexture);
    RADIR_METHOD(set_mainTexture);
    RADIR_METHOD(SetColor);
    RADIR_METHOD(GetColor);
    RADIR_METHOD(SetFloat);
    RADIR_METHOD(SetTexture);
    RADIR_METHOD(GetTexture);
    RADIR_METHOD(SetTextureScale);
    RADIR_METHOD(GetTextureScale);
    RADIR_METHOD(GetTextureOffset);
    RADIR_METHOD(HasProperty);
    RADIR_METHOD(EnableKeyword);
    RADIR_METHOD(DisableKeyword);
    RADIR_METHOD(Internal_CreateWithMaterial).Private();
}
} // namespace RadirEngine

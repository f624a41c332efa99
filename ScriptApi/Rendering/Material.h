#pragma once

#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Rendering/Texture.h"

namespace RadirEngine
{
// What a renderer draws with: a shader's property values and keywords. Properties are named as
// the shader declares them ("_Color", "_MainTex"); a name form looks its id up on every call.
struct Material : Object
{
    // A copy of another material, with its properties, keywords and queue.
    void ConstructCopy(Material* source);

    Color GetColorProperty();
    void SetColorProperty(Color color);
    Texture* GetMainTexture();
    void SetMainTexture(Texture* texture);
    void SetMainTextureScale(Vector2 scale);

    void SetColorByName(managed::String* propertyName, Color color);
    void SetColorById(int32_t nameID, Color color);
    Color GetColorByName(managed::String* propertyName);
    Color GetColorById(int32_t nameID);
    void SetVectorById(int32_t nameID, Vector4 vector);
    void SetFloatByName(managed::String* propertyName, float value);
    void SetFloat(int32_t nameID, float value);
    // Materials keep no integer properties: the value is stored as a float.
    void SetIntByName(managed::String* propertyName, int32_t value);
    void SetTextureByName(managed::String* propertyName, Texture* texture);
    void SetTexture(int32_t nameID, Texture* texture);
    Texture* GetTextureByName(managed::String* propertyName);
    Texture* GetTexture(int32_t nameID);
    void SetTextureScale(managed::String* propertyName, Vector2 scale);
    Vector2 GetTextureScale(managed::String* propertyName);
    Vector2 GetTextureOffset(managed::String* propertyName);
    bool HasPropertyByName(managed::String* propertyName);
    bool HasProperty(int32_t nameID);
    void EnableKeyword(managed::String* keyword);
    void DisableKeyword(managed::String* keyword);

    static void Internal_CreateWithMaterial(Material* self, Material* source);
    static void INTERNAL_CALL_SetColor(Material* self, int32_t nameID, Color* color);
    static void INTERNAL_CALL_GetColor(Material* self, int32_t nameID, Color* color);
    static void INTERNAL_CALL_SetTextureScale(Material* self, managed::String* propertyName, Vector2* scale);
    static void Internal_GetTextureScaleAndOffset(Material* self, managed::String* propertyName, Vector4* scaleOffset);
};
RADIR_MANAGED_TYPE(Material);
} // namespace RadirEngine

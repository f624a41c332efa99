#pragma once

#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Rendering/Texture.h"

namespace RadirEngine
{
// What a renderer draws with: a shader's property values and keywords. Properties are named as
// the shader declares them ("_Color", "_MainTex").
struct Material : Object
{
    // A copy of another material, with its properties, keywords and queue.
    void ConstructCopy(Material* source);

    Color get_color();
    void set_color(Color color);
    Texture* get_mainTexture();
    void set_mainTexture(Texture* texture);

    void SetColor(managed::String* propertyName, Color color);
    Color GetColor(managed::String* propertyName);
    void SetFloat(managed::String* propertyName, float value);
    void SetTexture(managed::String* propertyName, Texture* texture);
    Texture* GetTexture(managed::String* propertyName);
    void SetTextureScale(managed::String* propertyName, Vector2 scale);
    Vector2 GetTextureScale(managed::String* propertyName);
    Vector2 GetTextureOffset(managed::String* propertyName);
    bool HasProperty(managed::String* propertyName);
    void EnableKeyword(managed::String* keyword);
    void DisableKeyword(managed::String* keyword);

    static void Internal_CreateWithMaterial(Material* self, Material* source);
    static void INTERNAL_CALL_SetColor(Material* self, managed::String* propertyName, Color* color);
    static void INTERNAL_CALL_GetColor(Material* self, managed::String* propertyName, Color* color);
    static void INTERNAL_CALL_SetTextureScale(Material* self, managed::String* propertyName, Vector2* scale);
    void Internal_GetTextureScaleAndOffset(managed::String* propertyName, Vector4* scaleOffset);
};
RADIR_MANAGED_TYPE(Material);
} // namespace RadirEngine

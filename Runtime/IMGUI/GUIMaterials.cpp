/*
 * Makes the GUI materials and the small clip texture on first use and finds them again by instance
 * id. Each getter passes its own remembered id and shader name to one shared helper, which also
 * makes sure the clip texture exists before it creates a material.
 */
#include "Runtime/IMGUI/GUIMaterials.h"

#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"
#include "Runtime/Texturing/SharedTextureData.h"
#include "Runtime/Texturing/Texture2D.h"
#include "Runtime/Texturing/TextureShaderInfo.h"

namespace
{
constexpr int kClipTextureSize = 16;
constexpr int kGUIMaterialHideFlags = 61;

InstanceID gClipTexture = 0;

// An id is remembered instead of a pointer, so a material that no longer exists is made anew. If
// the shader is missing, nothing is remembered and the next call tries again.
Radir::Material* GetOrMakeMaterial(InstanceID& remembered, const char* shaderName)
{
    if (auto* material = Object::DynamicCast<Radir::Material>(Object::IDToPointer(remembered)))
        return material;
    auto* shader = Object::DynamicCast<Shader>(GetBuiltinResourceManager().GetResource(Shader::kClassID, shaderName));
    if (shader == nullptr)
        return nullptr;
    GetGUIClipTexture();
    Radir::Material* material = Radir::Material::CreateMaterial(*shader, kGUIMaterialHideFlags);
    remembered = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}
} // namespace

unsigned char GUIClipTexel(int x, int y)
{
    // With clamping, coordinates beyond the texture read this zero border, so they get alpha 0.
    const bool border = x == 0 || y == 0 || x == kClipTextureSize - 1 || y == kClipTextureSize - 1;
    return border ? 0 : 255;
}

Texture2D* GetGUIClipTexture()
{
    if (auto* texture = Object::DynamicCast<Texture2D>(Object::IDToPointer(gClipTexture)))
        return texture;
    auto* texture
        = static_cast<Texture2D*>(Object::CreateByClassID(Texture2D::kClassID, 0, kMemTexture, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    texture->InitTexture(kClipTextureSize, kClipTextureSize, kTexFormatAlpha8, 0, 1, 1, nullptr);
    texture->SetName("RadirGUIClip");
    texture->SetHideFlags(kGUIMaterialHideFlags);
    // The pixels are written in place, so the texture needs its own data first.
    texture->MakeTextureDataUnique();
    uint8_t* pixels = texture->GetTextureData()->GetPixels();
    for (int y = 0; y < kClipTextureSize; ++y)
        for (int x = 0; x < kClipTextureSize; ++x)
            pixels[y * kClipTextureSize + x] = GUIClipTexel(x, y);
    texture->SetFilterMode(0);
    texture->SetWrapMode(1);
    // Upload follows the pixel writes, since it sends the data to the device.
    texture->UploadTexture(false);
    gClipTexture = texture->GetInstanceID();

    int32_t name = FastPropertyName::kInvalid;
    FastPropertyName::Init(name, "_GUIClipTexture");
    const ShaderTextureInfo info = GetShaderTextureInfo(*texture);
    // Set on the default pass context, so the materials needn't carry the texture themselves.
    GetDefaultPassContext().properties.SetTexture(name, &info);
    return texture;
}

Radir::Material* GetGUIClipMaterial()
{
    static InstanceID material = 0;
    return GetOrMakeMaterial(material, "Internal-GUITextureClip.shader");
}

Radir::Material* GetGUIBlitMaterial()
{
    static InstanceID material = 0;
    return GetOrMakeMaterial(material, "Internal-GUITextureBlit.shader");
}

Radir::Material* GetGUIClipTextMaterial()
{
    static InstanceID material = 0;
    return GetOrMakeMaterial(material, "Internal-GUITextureClipText.shader");
}

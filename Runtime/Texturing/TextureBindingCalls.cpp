/*
 * Connects the script texture classes to the native ones through small functions listed in one
 * table. Each instance call turns the script object into its native texture and forwards the
 * arguments. SetPixel, GetPixelBilinear and Apply go through ReadableTexture2D first, so they
 * raise a script exception when the CPU copy is not readable. RegisterTextureBindingCalls hands
 * the table to the scripting runtime, which must happen before scripts use these calls.
 */
#include "Runtime/Texturing/TextureBindingCalls.h"

#include "Runtime/CoreServices/Math/ColorRGBAf.h"
#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Texturing/BuiltinTextures.h"
#include "Runtime/Texturing/Texture2D.h"

namespace
{
// Pixel calls from script need the CPU copy; a texture without it raises instead of failing
// quietly.
Texture2D& ReadableTexture2D(ScriptingObjectPtr self)
{
    Texture2D& texture = *ScriptingObjectToNative<Texture2D>(self);
    if (!texture.m_IsReadable)
        RaiseRadirException("Texture '%s' is not readable, the texture memory can not be accessed from scripts. You "
                            "can make the texture readable in the Texture Import Settings.",
            texture.GetName());
    return texture;
}

int32_t TextureInternalGetWidth(ScriptingObjectPtr self)
{
    // Asks the virtual GetDataWidth, so script sees the size of the data; for a volume that is
    // m_Width.
    return ScriptingObjectToNative<Texture>(self)->GetDataWidth();
}

int32_t TextureInternalGetHeight(ScriptingObjectPtr self)
{
    return ScriptingObjectToNative<Texture>(self)->GetDataHeight();
}

void TextureSetWrapMode(ScriptingObjectPtr self, int32_t mode)
{
    ScriptingObjectToNative<Texture>(self)->SetWrapMode(mode);
}

intptr_t TextureGetNativeTexturePtr(ScriptingObjectPtr self)
{
    return reinterpret_cast<intptr_t>(ScriptingObjectToNative<Texture>(self)->GetNativeTexturePtr());
}

int32_t TextureGetNativeTextureID(ScriptingObjectPtr self)
{
    // Keeps only the low 32 bits of the pointer value: 0x100000005 becomes 5.
    return int32_t(TextureGetNativeTexturePtr(self));
}

void Texture2DInternalCreate(ScriptingObjectPtr self, int32_t width, int32_t height, int32_t format, bool mipmap,
    bool linear, intptr_t nativeTexture)
{
    // The colour space is set only once InitTexture has succeeded. Invalid parameters make the
    // lambda return false, and a null result is turned into an exception below.
    Texture2D* texture = CreateObjectFromScript<Texture2D>(self, [&](Texture2D& created) {
        if (!created.InitTexture(width, height, format, mipmap ? Texture2D::kMipMapFlag : 0, 1, -1,
                reinterpret_cast<void*>(nativeTexture)))
            return false;
        // Linear textures are not stored as sRGB.
        created.SetStoredColorSpace(linear ? 0 : 1);
        return true;
    });
    if (texture == nullptr)
        RaiseRadirException("Failed to create texture because of invalid parameters.");
}

ScriptingObjectPtr Texture2DGetWhiteTexture()
{
    return GetManagedWrapper(GetWhiteTexture());
}

// The colour crosses the script boundary by pointer in both INTERNAL_CALL entries: this one reads
// it, GetPixelBilinear writes its result through it.
void Texture2DSetPixel(ScriptingObjectPtr self, int32_t x, int32_t y, const ColorRGBAf* color)
{
    ReadableTexture2D(self).SetPixel(0, x, y, *color);
}

void Texture2DGetPixelBilinear(ScriptingObjectPtr self, float u, float v, ColorRGBAf* color)
{
    *color = ReadableTexture2D(self).GetPixelBilinear(0, u, v);
}

void Texture2DApply(ScriptingObjectPtr self, bool updateMipmaps, bool makeNoLongerReadable)
{
    // The readable check covers Apply too: once m_IsReadable is false, a further Apply raises,
    // whatever its arguments.
    ReadableTexture2D(self).Apply(updateMipmaps, makeNoLongerReadable);
}
} // namespace

void RegisterTextureBindingCalls()
{
    // Static, so the entries outlive this call. Each name must match the script declaration
    // exactly, and the function's parameters must follow its order and types, because Mono does
    // not check a native signature against it.
    static const InternalCallEntry calls[] = {
        RADIR_ENGINE_CALL("Texture::Internal_GetWidth", TextureInternalGetWidth),
        RADIR_ENGINE_CALL("Texture::Internal_GetHeight", TextureInternalGetHeight),
        RADIR_ENGINE_CALL("Texture::set_wrapMode", TextureSetWrapMode),
        RADIR_ENGINE_CALL("Texture::GetNativeTexturePtr", TextureGetNativeTexturePtr),
        RADIR_ENGINE_CALL("Texture::GetNativeTextureID", TextureGetNativeTextureID),
        RADIR_ENGINE_CALL("Texture2D::Internal_Create", Texture2DInternalCreate),
        RADIR_ENGINE_CALL("Texture2D::get_whiteTexture", Texture2DGetWhiteTexture),
        RADIR_ENGINE_CALL("Texture2D::INTERNAL_CALL_SetPixel", Texture2DSetPixel),
        RADIR_ENGINE_CALL("Texture2D::INTERNAL_CALL_GetPixelBilinear", Texture2DGetPixelBilinear),
        RADIR_ENGINE_CALL("Texture2D::Apply", Texture2DApply),
    };
    ScriptingAddInternalCalls(calls);
}

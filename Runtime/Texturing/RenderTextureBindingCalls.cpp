/*
 * Connects script calls on render textures, graphics targets, screen and cursor to the native
 * engine. Most functions are thin adapters: they turn the script object into its native texture,
 * or fetch the pool or screen manager, and forward the call. Render buffers link the two halves:
 * scripts obtain them from a texture as an id with a surface, and hand them back to set the
 * target. RegisterRenderTextureBindingCalls publishes the adapters by name, and scripts can reach
 * them only after it has run.
 */
#include "Runtime/Texturing/RenderTextureBindingCalls.h"

#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Texturing/RenderBuffer.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "Runtime/Texturing/RenderTexture.h"
#include "Runtime/Texturing/ScreenManager.h"

namespace
{
// Shared by the property adapters, which need an existing native texture. RenderTextureGetBuffer
// reads the cached pointer instead and accepts null.
RenderTexture& ScriptRenderTexture(ScriptingObjectPtr self)
{
    return *ScriptingObjectToNative<RenderTexture>(self);
}

// Scripts give depth in bits.
int DepthFormatFromBits(int32_t bits)
{
    // Any positive depth up to 16 bits gives 1 and anything above gives 2, so 16 maps to 1, 24 to
    // 2, and 0 or a negative value to 0.
    return bits <= 0 ? 0 : bits <= 16 ? 1 : 2;
}

void RenderTextureInternalCreate(ScriptingObjectPtr self)
{
    CreateObjectFromScript<RenderTexture>(self);
}

int32_t RenderTextureInternalGetWidth(ScriptingObjectPtr self)
{
    return ScriptRenderTexture(self).GetWidth();
}

int32_t RenderTextureInternalGetHeight(ScriptingObjectPtr self)
{
    return ScriptRenderTexture(self).GetHeight();
}

void RenderTextureInternalSetWidth(ScriptingObjectPtr self, int32_t width)
{
    ScriptRenderTexture(self).SetWidth(width);
}

void RenderTextureInternalSetHeight(ScriptingObjectPtr self, int32_t height)
{
    ScriptRenderTexture(self).SetHeight(height);
}

void RenderTextureInternalSetSRGBReadWrite(ScriptingObjectPtr self, bool sRGB)
{
    ScriptRenderTexture(self).SetSRGBReadWrite(sRGB);
}

void RenderTextureSetDepth(ScriptingObjectPtr self, int32_t bits)
{
    ScriptRenderTexture(self).SetDepthFormat(DepthFormatFromBits(bits));
}

void RenderTextureSetFormat(ScriptingObjectPtr self, int32_t format)
{
    ScriptRenderTexture(self).SetColorFormat(format);
}

void RenderTextureSetAntiAliasing(ScriptingObjectPtr self, int32_t samples)
{
    ScriptRenderTexture(self).SetAntiAliasing(samples);
}

// Ignores both arguments, so assigning the property from a script changes nothing on the native
// texture.
void RenderTextureSetIsPowerOfTwo(ScriptingObjectPtr, bool)
{
}

void RenderTextureDiscardContents(ScriptingObjectPtr self)
{
    RenderTexture::DiscardIfCreated(&ScriptRenderTexture(self), true, true);
}

// {instance id, surface} of a texture made on the device first; {0, none} without a texture.
void RenderTextureGetBuffer(ScriptingObjectPtr self, RenderBuffer* out, bool color)
{
    *out = RenderBuffer();
    auto* texture = static_cast<RenderTexture*>(ScriptingObjectGetCachedPtr(self));
    if (texture == nullptr)
        return;
    // The surfaces are fetched after Create, so the buffer refers to those the texture has once it
    // is made.
    texture->Create();
    out->instanceID = texture->GetInstanceID();
    out->surface = color ? texture->GetColorSurface() : texture->GetDepthSurface();
}

void RenderTextureGetColorBuffer(ScriptingObjectPtr self, RenderBuffer* out)
{
    RenderTextureGetBuffer(self, out, true);
}

void RenderTextureGetDepthBuffer(ScriptingObjectPtr self, RenderBuffer* out)
{
    RenderTextureGetBuffer(self, out, false);
}

// Takes a texture from the shared pool, with the depth given in bits as for the depth property.
// The script gets null when there is no pool or the pool returns no texture; otherwise it hands
// the texture back through RenderTextureReleaseTemporary.
ScriptingObjectPtr RenderTextureGetTemporary(
    int32_t width, int32_t height, int32_t depthBits, int32_t format, int32_t readWrite, int32_t antiAliasing)
{
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    if (pool == nullptr)
        return nullptr;
    RenderTexture* texture = pool->GetTempBuffer(width, height, DepthFormatFromBits(depthBits), format,
        RenderBufferManager::kRequestFromScript, readWrite, antiAliasing);
    return texture != nullptr ? GetManagedWrapper(texture) : nullptr;
}

void RenderTextureReleaseTemporary(ScriptingObjectPtr texture)
{
    // Without a pool there is nothing to return the texture to, and the call does nothing.
    if (RenderBufferManager* pool = GetRenderBufferManagerPtr())
        pool->ReleaseTempBuffer(static_cast<RenderTexture*>(ScriptingObjectGetCachedPtr(texture)));
}

void GraphicsInternalSetNullRT()
{
    RenderTexture::SetBackBufferActive();
}

// Sets one colour and one depth buffer. Both pointers may be null, since a missing one is treated
// as an empty buffer and then reported by the argument check.
void GraphicsInternalSetRTSimple(const RenderBuffer* color, const RenderBuffer* depth, int32_t mipLevel, int32_t face)
{
    // An empty buffer has no surface, which the check rejects. Depth is examined before colour, so
    // with both missing the depth message is the one raised.
    const RenderBuffer none;
    const RenderBuffer& colorBuffer = color != nullptr ? *color : none;
    const RenderBuffer& depthBuffer = depth != nullptr ? *depth : none;
    // Checked first because SetRenderTargetFromBuffers resets the load and store actions on the
    // surfaces. The message goes in as an argument to "%s", so a percent sign in it would not be
    // read as a format.
    if (const char* message = CheckSetRenderTargetArguments(1, &colorBuffer, depthBuffer))
        RaiseArgumentException("%s", message);
    SetRenderTargetFromBuffers(1, &colorBuffer, depthBuffer, mipLevel, face);
}

// The screen getters answer 0 until a screen manager is installed, so scripts can read a size of
// 0x0 early on.
int32_t ScreenGetWidth()
{
    ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetWidth() : 0;
}

int32_t ScreenGetHeight()
{
    ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetHeight() : 0;
}

float ScreenGetDPI()
{
    ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetDPI() : 0.0f;
}

void CursorSetVisible(bool visible)
{
    // A request made before a screen manager exists is dropped, not remembered for later.
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->SetCursorVisible(visible);
}
} // namespace

// Each name must match the script side's declaration, and each function's parameters must match in
// order and type, since a mismatch is not caught where the table is built.
void RegisterRenderTextureBindingCalls()
{
    // Being static, the table stays valid after this function returns.
    static const InternalCallEntry calls[] = {
        RADIR_ENGINE_CALL("RenderTexture::Internal_CreateRenderTexture", RenderTextureInternalCreate),
        RADIR_ENGINE_CALL("RenderTexture::Internal_GetWidth", RenderTextureInternalGetWidth),
        RADIR_ENGINE_CALL("RenderTexture::Internal_GetHeight", RenderTextureInternalGetHeight),
        RADIR_ENGINE_CALL("RenderTexture::Internal_SetWidth", RenderTextureInternalSetWidth),
        RADIR_ENGINE_CALL("RenderTexture::Internal_SetHeight", RenderTextureInternalSetHeight),
        RADIR_ENGINE_CALL("RenderTexture::Internal_SetSRGBReadWrite", RenderTextureInternalSetSRGBReadWrite),
        RADIR_ENGINE_CALL("RenderTexture::set_depth", RenderTextureSetDepth),
        RADIR_ENGINE_CALL("RenderTexture::set_format", RenderTextureSetFormat),
        RADIR_ENGINE_CALL("RenderTexture::set_antiAliasing", RenderTextureSetAntiAliasing),
        RADIR_ENGINE_CALL("RenderTexture::set_isPowerOfTwo", RenderTextureSetIsPowerOfTwo),
        RADIR_ENGINE_CALL("RenderTexture::INTERNAL_CALL_DiscardContents", RenderTextureDiscardContents),
        RADIR_ENGINE_CALL("RenderTexture::GetColorBuffer", RenderTextureGetColorBuffer),
        RADIR_ENGINE_CALL("RenderTexture::GetDepthBuffer", RenderTextureGetDepthBuffer),
        RADIR_ENGINE_CALL("RenderTexture::GetTemporary", RenderTextureGetTemporary),
        RADIR_ENGINE_CALL("RenderTexture::ReleaseTemporary", RenderTextureReleaseTemporary),
        RADIR_ENGINE_CALL("Graphics::Internal_SetNullRT", GraphicsInternalSetNullRT),
        RADIR_ENGINE_CALL("Graphics::Internal_SetRTSimple", GraphicsInternalSetRTSimple),
        RADIR_ENGINE_CALL("Screen::get_width", ScreenGetWidth),
        RADIR_ENGINE_CALL("Screen::get_height", ScreenGetHeight),
        RADIR_ENGINE_CALL("Screen::get_dpi", ScreenGetDPI),
        RADIR_ENGINE_CALL("Cursor::set_visible", CursorSetVisible),
    };
    ScriptingAddInternalCalls(calls);
}

/*
 * Draws full-screen quads through materials, which is how one texture is copied or filtered into
 * another. A blit binds its target if needed, sets the source on the material, draws the chosen
 * passes under an orthographic projection and then clears the source again. Utility materials are
 * cached by instance id and rebuilt when their shader has gone. The process-wide chain state,
 * filled in by the image-effect runner, decides whether a target borrows the depth surface of the
 * chain's source.
 */
#include "Runtime/Cameras/ImageEffects/GraphicsBlit.h"

#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/Cameras/Drawing/DeviceMatricesScope.h"
#include "Runtime/Cameras/Drawing/DrawUtil.h"
#include "Runtime/Cameras/Drawing/GraphicsHelper.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/RenderSurfaceBase.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/ScriptMapper.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/RenderTexture.h"

namespace
{
int32_t gBlitCopyMaterial = 0;

int32_t BlitMainTexID()
{
    static int32_t id = -1;
    // Initialised on first use and then kept, so later blits skip the name lookup.
    if (id == -1)
        FastPropertyName::Init(id, "_MainTex");
    return id;
}

void DrawBlitPass(GfxDevice& device, Radir::Material& material, int pass, bool flip, float u, float v)
{
    // A pass that cannot be set is skipped without a message, and the remaining passes still draw.
    if (SetMaterialPass(material, pass, GetDefaultPassContext()) != nullptr)
        DrawBlitQuad(device, flip, u, v);
}
} // namespace

const VertexChannelBinding* SetMaterialPass(Radir::Material& material, int pass, ShaderPassContext& context)
{
    const Shader* shader = material.GetShader();
    return shader != nullptr ? material.SetPass(pass, context, shader->GetActiveSubShaderIndex()) : nullptr;
}

ImageFilterChainState& GetImageFilterChainState()
{
    static ImageFilterChainState state;
    return state;
}

Radir::Material* GetUtilityMaterial(int32_t& cached, const char* shaderName)
{
    // A material outlives its shader when the shaders are unloaded and loaded again: it is made
    // afresh from the shader of that name now, or there is none.
    if (auto* material = Object::DynamicCast<Radir::Material>(Object::IDToPointer(cached)))
    {
        // The material is alive but its shader reference may no longer resolve; only when it does
        // is the cached one reused.
        if (static_cast<Shader*>(material->GetShaderPPtr()) != nullptr)
            return material;
        DestroyObjectNow(material);
        // Reset at once, so that if the shader lookup below fails, the cache does not keep the id
        // of a destroyed object.
        cached = 0;
    }
    ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader(shaderName) : nullptr;
    if (shader == nullptr)
        return nullptr;
    Radir::Material* material = Radir::Material::CreateMaterial(*shader, 61);
    cached = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

Radir::Material* GetBlitCopyMaterial()
{
    if (Radir::Material* material = GetUtilityMaterial(gBlitCopyMaterial, "Hidden/BlitCopy"))
        return material;
    RADIR_LOG_ERROR("Unable to use Blit. Shader is not yet initialized!");
    return nullptr;
}

bool GetBlitSurfaces(RenderTexture* texture, RenderSurfaceBase*& color, RenderSurfaceBase*& depth)
{
    GfxDevice& device = *GetGfxDevice();
    // On failure the two outputs are left unwritten, so callers must check the result before using
    // them.
    if (texture != nullptr && !texture->Create())
        return false;
    const ImageFilterChainState& chain = GetImageFilterChainState();
    // The sizes must match because the two surfaces are bound together: a 1920x1080 source lends
    // its depth to a 1920x1080 destination, while a 960x540 one uses its own.
    if (texture != nullptr && chain.active && texture == chain.destination && chain.source != nullptr
        && chain.source->GetWidth() == texture->GetWidth() && chain.source->GetHeight() == texture->GetHeight())
    {
        // The source may not have its surfaces yet, and its depth surface is read just below.
        chain.source->Create();
        color = texture->GetColorSurface();
        depth = chain.source->GetDepthSurface();
        return true;
    }
    // A null texture stands for the back buffer here.
    color = texture != nullptr ? texture->GetColorSurface() : device.GetBackBufferColorSurface();
    depth = texture != nullptr ? texture->GetDepthSurface() : device.GetBackBufferDepthSurface();
    return true;
}

void ActivateBlitTarget(RenderTexture* texture, int flags, int face)
{
    RenderSurfaceBase* color = nullptr;
    RenderSurfaceBase* depth = nullptr;
    if (!GetBlitSurfaces(texture, color, depth))
        return;
    RenderTexture* textures[1] = {texture};
    RenderTexture::SetActiveMRT(1, &color, depth, textures, 0, face, uint32_t(flags));
}

void BlitWithMaterial(Texture* source, RenderTexture* destination, Radir::Material& material, int pass,
    bool setTarget, int face, const Vector2f& scale, const Vector2f& offset)
{
    GfxDevice& device = *GetGfxDevice();
    // Read before any binding below, so the anti-aliasing test concerns the target that was active
    // on entry, not the destination.
    const RenderTexture* active = RenderTexture::GetActive(0);
    const bool antiAliased = active != nullptr && active->GetAntiAliasing() > 1;
    if (antiAliased || setTarget || device.HasRandomWriteTargets())
        ActivateBlitTarget(destination, antiAliased ? RenderTexture::kActivateForceResolveAA : 0, face);

    const int32_t mainTex = BlitMainTexID();
    // Without a source, or when the material lacks the property, the passes still draw, with no
    // flip and full 0 to 1 coordinates.
    const bool setsMainTex = source != nullptr && material.HasProperty(mainTex);
    bool flip = false;
    float u = 1.0f;
    float v = 1.0f;
    if (setsMainTex)
    {
        material.SetTexture(mainTex, source);
        material.SetTextureScaleAndOffset(mainTex, scale, offset);
        // A negative texel height is the sign that the source is stored upside down, so the quad
        // is flipped to match.
        flip = source->GetTexelSizeY() < 0.0f;
        if (source->GetUsageMode() == 6 && source->GetGLWidth() > 0 && source->GetGLHeight() > 0)
        {
            // The image may fill only part of its allocation: 200 data pixels in a width of 256
            // give u = 0.78125, which keeps the quad from sampling the unused rest. The zero
            // checks above prevent a division by zero.
            u = float(source->GetDataWidth()) / float(source->GetGLWidth());
            v = float(source->GetDataHeight()) / float(source->GetGLHeight());
        }
    }

    {
        DeviceMatricesScope matrices;
        ApplyFullScreenOrtho(false, device, -1.0f, 100.0f);
        const int passCount = material.GetPassCount();
        // Other negative passes, and those at or past the count, only log an error; by then the
        // target may already have been rebound.
        if (pass == -1)
        {
            for (int i = 0; i < passCount; ++i)
                DrawBlitPass(device, material, i, flip, u, v);
        }
        else if (pass < 0 || pass >= passCount)
        {
            RADIR_LOG_ERROR(FormatString("Invalid pass number (%d) for Graphics.Blit. Material=%s, npasses=%d", pass,
                material.GetName(), passCount)
                                .c_str());
        }
        else
        {
            DrawBlitPass(device, material, pass, flip, u, v);
        }
    }
    // Stops the material from referring to the source after the blit, when its owner may release
    // it.
    if (setsMainTex)
        material.SetTexture(mainTex, nullptr);
}

void CopyTextureToTarget(Texture* source, RenderTexture* destination)
{
    // The grab below needs somewhere to write, so with both arguments null this branch draws to
    // the back buffer with no source texture set.
    if (source != nullptr || destination == nullptr)
    {
        if (Radir::Material* material = GetBlitCopyMaterial())
            BlitWithMaterial(source, destination, *material, -1, true);
        return;
    }
    // The whole destination is the fallback rectangle, used when no camera is being rendered.
    Rectf rect(0.0f, 0.0f, float(destination->GetGLWidth()), float(destination->GetGLHeight()));
    const RenderManager* manager = GetRenderManagerPtr();
    if (const Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr)
        rect = camera->CurrentTargetRect();
    const RectInt pixels = AdjustPixelRectForDevice(*GetGfxDevice(), RectfToRectInt(rect));
    destination->GrabPixels(pixels.x, pixels.y, pixels.width, pixels.height);
}

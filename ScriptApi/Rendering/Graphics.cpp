/*
 * Chooses where scripts draw and copies textures through materials. The texture overloads of
 * SetRenderTarget meet in SetRenderTargetFace, which either selects the screen or takes the
 * texture's two buffers; the buffer overloads meet in SetRenderTargetBuffersFace, which makes the
 * engine call. Blit likewise goes through BlitPass. The shorter forms only fill in defaults: mip
 * level 0, face Unknown, pass -1.
 */
#include "ScriptApi/Rendering/Graphics.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Texture.h"

namespace RadirEngine
{
void Graphics::SetRenderTarget(RenderTexture* rt)
{
    SetRenderTargetFace(rt, 0, CubemapFace::Unknown);
}

void Graphics::SetRenderTargetMip(RenderTexture* rt, int32_t mipLevel)
{
    SetRenderTargetFace(rt, mipLevel, CubemapFace::Unknown);
}

// No texture, or one destroyed under the script, means the screen.
void Graphics::SetRenderTargetFace(RenderTexture* rt, int32_t mipLevel, CubemapFace face)
{
    // The engine's own object test is used because a plain null check would let a destroyed
    // texture through to the buffer reads below.
    if (!RadirEngine::Object::op_Implicit(rt))
    {
        // The mip level and face are ignored for the screen.
        Internal_SetNullRT();
        return;
    }
    SetRenderTargetBuffersFace(rt->GetColorBufferValue(), rt->GetDepthBufferValue(), mipLevel, face);
}

void Graphics::SetRenderTargetBuffers(RenderBuffer colorBuffer, RenderBuffer depthBuffer)
{
    SetRenderTargetBuffersFace(colorBuffer, depthBuffer, 0, CubemapFace::Unknown);
}

void Graphics::SetRenderTargetBuffersMip(RenderBuffer colorBuffer, RenderBuffer depthBuffer, int32_t mipLevel)
{
    SetRenderTargetBuffersFace(colorBuffer, depthBuffer, mipLevel, CubemapFace::Unknown);
}

void Graphics::SetRenderTargetBuffersFace(
    RenderBuffer colorBuffer, RenderBuffer depthBuffer, int32_t mipLevel, CubemapFace face)
{
    // The buffers were passed by value, so the engine receives the addresses of local copies that
    // last only for this call.
    Internal_SetRTSimple(&colorBuffer, &depthBuffer, mipLevel, face);
}

void Graphics::Blit(Texture* source, RenderTexture* dest, Material* mat)
{
    // Pass -1 asks for every pass of the material; a value from 0 up picks a single one.
    BlitPass(source, dest, mat, -1);
}

void Graphics::BlitPass(Texture* source, RenderTexture* dest, Material* mat, int32_t pass)
{
    // The final true is the setRT argument, which is fixed here and not open to callers of Blit.
    Internal_BlitMaterial(source, dest, mat, pass, true);
}

void Graphics::DrawTexture(InternalDrawTextureArguments* arguments)
{
    // The caller's record itself is handed on, without a copy, so its layout must match what the
    // engine reads.
    RADIR_INTERNAL_CALL(void (*)(InternalDrawTextureArguments*),
        "RadirEngine.Graphics::DrawTexture(RadirEngine.InternalDrawTextureArguments&)")
    (arguments);
}

void Graphics::Internal_BlitMaterial(Texture* source, RenderTexture* dest, Material* mat, int32_t pass, bool setRT)
{
    RADIR_INTERNAL_CALL(void (*)(Texture*, RenderTexture*, Material*, int32_t, bool),
        "RadirEngine.Graphics::Internal_BlitMaterial(RadirEngine.Texture,RadirEngine.RenderTexture,RadirEngine."
        "Material,System.Int32,System.Boolean)")
    (source, dest, mat, pass, setRT);
}

void Graphics::Internal_SetNullRT()
{
    RADIR_INTERNAL_CALL(void (*)(), "RadirEngine.Graphics::Internal_SetNullRT()")();
}

void Graphics::Internal_SetRTSimple(RenderBuffer* color, RenderBuffer* depth, int32_t mip, CubemapFace face)
{
    RADIR_INTERNAL_CALL(void (*)(RenderBuffer*, RenderBuffer*, int32_t, CubemapFace),
        "RadirEngine.Graphics::Internal_SetRTSimple(RadirEngine.RenderBuffer&,RadirEngine.RenderBuffer&,System."
        "Int32,RadirEngine.CubemapFace)")(color, depth, mip, face);
}

RADIR_MANAGED_ENUM(CubemapFace, "RadirEngine", "CubemapFace")

RADIR_MANAGED_STRUCT(InternalDrawTextureArguments, "RadirEngine", "InternalDrawTextureArguments")
{
    // The fields follow the order of the struct. On a 64-bit build the texture pointer sits at
    // byte 16 and the colour at 56; 4 bytes of padding then bring mat to 64, for the asserted
    // total of 72.
    RADIR_FIELD(screenRect);
    RADIR_FIELD(texture);
    RADIR_FIELD(sourceRect);
    RADIR_FIELD(leftBorder);
    RADIR_FIELD(rightBorder);
    RADIR_FIELD(topBorder);
    RADIR_FIELD(bottomBorder);
    RADIR_FIELD(color);
    RADIR_FIELD(mat);
}

RADIR_MANAGED_CLASS(Graphics, managed::Object, "RadirEngine", "Graphics")
{
    builder.Sealed();
    // Six C++ functions share the script name SetRenderTarget from here on, three taking a texture
    // and three a pair of buffers, and are told apart by their parameter lists.
    RADIR_METHOD(SetRenderTarget);
    RADIR_METHOD_AS("SetRenderTarget", &Graphics::SetRenderTargetMip);
    RADIR_METHOD_AS("SetRenderTarget", &Graphics::SetRenderTargetFace);
    RADIR_METHOD_AS("SetRenderTarget", &Graphics::SetRenderTargetBuffers);
    RADIR_METHOD_AS("SetRenderTarget", &Graphics::SetRenderTargetBuffersMip);
    RADIR_METHOD_AS("SetRenderTarget", &Graphics::SetRenderTargetBuffersFace);
    RADIR_METHOD(Blit);
    RADIR_METHOD_AS("Blit", &Graphics::BlitPass);
    // Of the three functions with the Internal_ prefix, only this one is bound here, and as
    // private.
    RADIR_METHOD(Internal_SetNullRT).Private();
}
} // namespace RadirEngine

/*
 * Draws one tiny triangle with each usable shader variant of the collection, so that its GPU
 * program is prepared before real rendering needs it. WarmUp fills a single vertex chunk, then for
 * each variant finds the pass, sets the keywords, applies the pass and draws that same chunk. The
 * device matrices and the keywords of the default pass context are shared with normal rendering,
 * so they are saved first and restored at the end.
 */
#include "Runtime/Materials/ShaderVariantCollection.h"

#include "Runtime/Device/DynamicVBO.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceFrameScope.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/VertexChannelBinding.h"
#include "Runtime/Device/VertexDeclaration.h"
#include "Runtime/Materials/PassApplication.h"
#include "Runtime/ShaderDef/Pass.h"
#include "Runtime/ShaderDef/RuntimeShader.h"
#include "Runtime/ShaderDef/SubShader.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"

#include <cstring>

namespace
{
// Position, normal, colour, two texture coordinates and a tangent: every channel a program of
// the collection may read, 60 bytes a vertex.
constexpr uint32_t kWarmUpVertexStride = 60;
constexpr int32_t kWarmUpMaxLightMode = 11;
constexpr int kWarmUpTriangles = 0;

VertexChannelsLayout WarmUpVertexLayout()
{
    // The channels follow one another without gaps, 12 + 12 + 4 + 8 + 8 + 16 = 60 bytes, and must
    // add up to kWarmUpVertexStride. Channels not set here stay zeroed.
    VertexChannelsLayout layout {};
    layout.channels[0] = {0, 0, kVertexFormatFloat, 3};
    layout.channels[1] = {0, 12, kVertexFormatFloat, 3};
    layout.channels[2] = {0, 24, kVertexFormatUNorm8, 4};
    layout.channels[3] = {0, 28, kVertexFormatFloat, 2};
    layout.channels[4] = {0, 36, kVertexFormatFloat, 2};
    layout.channels[7] = {0, 44, kVertexFormatFloat, 4};
    return layout;
}

// The first normal pass with the light mode in the first subshader (within the LOD) having one.
ShaderDef::Pass* FindWarmUpPass(const ShaderDef::RuntimeShader& runtime, int32_t lightMode)
{
    for (const auto& subShader : runtime.subShaders)
    {
        if (subShader->lod > ShaderDef::GetGlobalMaximumShaderLOD())
            continue;
        // The first pass with the light mode decides: if it is not a normal pass the search ends
        // with null, and later passes and subshaders are not tried.
        for (ShaderDef::Pass* pass : subShader->passes)
            if (pass->GetLightMode() == lightMode)
                return pass->GetType() == ShaderDef::Pass::kNormal ? pass : nullptr;
    }
    return nullptr;
}
} // namespace

void ShaderVariantCollection::WarmUp()
{
    if (m_WarmedUp)
        return;
    // Set before the checks below, so a call that finds no device or no valid frame counts as the
    // warm-up too.
    m_WarmedUp = true;
    GfxDevice* device = GetGfxDevice();
    if (m_Variants.empty() || device == nullptr)
        return;
    const GfxDeviceFrameScope frame(*device);
    if (!frame.IsValid())
        return;
    DynamicVBOChunkHandle chunk;
    DynamicVBO* vbo = nullptr;
    if (device->GetRenderer() != kGfxRendererNull)
    {
        vbo = &device->GetDynamicVBO();
        // Three vertices are enough for every draw below; if the chunk cannot be had, vbo becomes
        // null and the drawing is skipped.
        if (vbo->GetChunk(kWarmUpVertexStride, 3, 0, kWarmUpTriangles, chunk) && chunk.vertexData != nullptr)
        {
            // Zeroed because chunk memory has no defined content. Equal positions give a triangle
            // without area.
            std::memset(chunk.vertexData, 0, kWarmUpVertexStride * 3);
            vbo->ReleaseChunk(chunk, 3, 0);
        }
        else
            vbo = nullptr;
    }
    if (vbo != nullptr)
    {
        const Matrix4x4f world = device->GetWorldMatrix();
        const Matrix4x4f view = device->GetViewMatrix();
        const Matrix4x4f projection = device->GetProjectionMatrix();
        Matrix4x4f ortho;
        ortho.SetOrtho(0, 1, 0, 1, -1, 100);
        device->SetProjectionMatrix(ortho);
        device->SetViewMatrix(Matrix4x4f::identity);
        device->SetWorldMatrix(Matrix4x4f::identity);
        ShaderPassContext& context = GetDefaultPassContext();
        // A copy, not a reference, because the loop overwrites context.keywords for each variant.
        const ShaderKeywordSet keywords = context.keywords;
        VertexDeclaration* declaration = device->GetVertexDeclaration(WarmUpVertexLayout());
        for (const auto& [reference, variants] : m_Variants)
        {
            Shader* shader = reference;
            if (shader == nullptr || shader->GetRuntimeShader() == nullptr)
                continue;
            for (const Variant& variant : variants)
            {
                if (variant.passLightMode > kWarmUpMaxLightMode)
                    continue;
                ShaderDef::Pass* pass = FindWarmUpPass(*shader->GetRuntimeShader(), variant.passLightMode);
                if (pass == nullptr)
                    continue;
                // Must precede ApplyPass, which receives the context and with it the keywords that
                // select the variant.
                context.keywords = variant.keywords;
                const VertexChannelBinding* channels
                    = ShaderDef::ApplyPass(*pass, 0, shader->GetRuntimeShader()->defaultProperties, context, shader);
                // Null means that the pass could not be applied, so there is no channel binding to
                // draw with.
                if (channels != nullptr)
                    vbo->DrawChunk(chunk, *channels, channels->channelMask, declaration, nullptr, 0);
            }
        }
        context.keywords = keywords;
        device->SetWorldMatrix(world);
        device->SetViewMatrix(view);
        device->SetProjectionMatrix(projection);
    }
}

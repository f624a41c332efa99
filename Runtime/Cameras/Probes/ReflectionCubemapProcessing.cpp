/*
 * Renders into the faces and mips of cubemap render textures, either to blend two cubemaps or to
 * build a blurred mip chain for a reflection probe. Every draw goes through one state object that
 * holds the applied material pass and a property sheet, which is emptied after each face. The
 * convolution alternates between two textures, since a mip is blurred from the mip above it in the
 * other texture, and then gathers the result in the first. It can be spread over several calls by
 * face mask and mip range, and its result tells whether the chain is complete.
 */
#include "Runtime/Cameras/Probes/ReflectionCubemapProcessing.h"

#include "Runtime/Cameras/Drawing/DeviceMatricesScope.h"
#include "Runtime/Cameras/Drawing/GraphicsHelper.h"
#include "Runtime/Cameras/ImageEffects/GraphicsBlit.h"
#include "Runtime/Cameras/Probes/ReflectionProbeCapture.h"
#include "Runtime/CoreServices/Math/ColorRGBAf.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceFrameScope.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"
#include "Runtime/Texturing/RenderTexture.h"
#include "Runtime/Texturing/TextureShaderInfo.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kCubeQuadStartDepth = 1.0f - 1.0f / 65536.0f;
// One step per drawn face: after the six faces of a first mip, the next quad lies at 1 - 7/65536.
constexpr float kCubeQuadDepthStep = 1.0f / 65536.0f;

// Texture directions of each face's quad corners, at screen (0, 0), (1, 0), (1, 1), (0, 1).
constexpr float kCubeFaceCorners[6][4][3] = {
    {{1, 1, 1}, {1, 1, -1}, {1, -1, -1}, {1, -1, 1}},
    {{-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}, {-1, -1, -1}},
    {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}},
    {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}},
    {{-1, 1, 1}, {1, 1, 1}, {1, -1, 1}, {-1, -1, 1}},
    {{1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}},
};

struct CubeProcessingProperties
{
    int32_t mainTex = -1, texel = -1, level = -1, scale = -1, radius = -1, texA = -1, texB = -1, value = -1;
    CubeProcessingProperties()
    {
        FastPropertyName::Init(mainTex, "_MainTex");
        FastPropertyName::Init(texel, "_Texel");
        FastPropertyName::Init(level, "_Level");
        FastPropertyName::Init(scale, "_Scale");
        FastPropertyName::Init(radius, "_Radius");
        FastPropertyName::Init(texA, "_TexA");
        FastPropertyName::Init(texB, "_TexB");
        FastPropertyName::Init(value, "_value");
    }
};
const CubeProcessingProperties& CubeProperties()
{
    // Built on the first call, not at program start, so the names are registered only once
    // something here draws.
    static const CubeProcessingProperties properties;
    return properties;
}

int32_t gCubeBlendMaterial = 0;
int32_t gCubeBlurMaterial = 0;
int32_t gCubeCopyMaterial = 0;

// What one processing call draws with: the material whose pass 0 is applied, the per-draw values.
class CubemapDrawState
{
public:
    CubemapDrawState()
        : m_Device(*GetGfxDevice())
        , m_Sheet(kMemTempAlloc)
    {
    }

    void SetMaterial(Radir::Material& material)
    {
        // Setting the same material again does not reapply its pass. Values that change between
        // draws therefore belong in the sheet, and values on the material are set before this
        // call.
        if (&material == m_Material)
            return;
        m_Material = &material;
        m_Channels = SetMaterialPass(material, 0, GetDefaultPassContext());
    }
    ShaderPropertySheet& Sheet() { return m_Sheet; }
    void SetSource(int32_t property, RenderTexture& texture)
    {
        const ShaderTextureInfo info = GetShaderTextureInfo(texture);
        m_Sheet.SetTexture(property, &info);
    }

    // One quad over the face of the target's mip, with the face's corner directions.
    void DrawCubemapFace(RenderTexture& target, int mip, int face, float depth)
    {
        RenderTexture::SetActive(&target, mip, face, 0);
        const GraphicsCaps& caps = GetGraphicsCaps();
        if (caps.gfxFlagsBit10 || caps.probeBlendFlag)
            m_Device.Clear(kGfxClearColor, ColorRGBAf(1.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0, GetDefaultPassContext());
        ApplyFullScreenOrtho(false, m_Device, -1.0f, 100.0f);
        m_Device.SetShaderPropertiesShared(m_Sheet);
        // The sheet is emptied after every use, even when there are no channels to draw with, so
        // callers must set all their values again for each face.
        m_Sheet.Clear(true);
        if (m_Channels == nullptr)
            return;
        const float(&corners)[4][3] = kCubeFaceCorners[face];
        // Screen corners (0, 0), (0, 1), (1, 1), (1, 0) and their directions.
        const float screen[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        // The table lists corners in the order (0,0), (1,0), (1,1), (0,1), while the quad is wound
        // the other way. Corner 1 at screen (0,1) thus reads entry 3, which for face 0 is
        // (1,-1,1).
        const int direction[4] = {0, 3, 2, 1};
        m_Device.ImmediateBegin(kPrimitiveQuads, m_Channels);
        for (int corner = 0; corner < 4; ++corner)
        {
            const float(&d)[3] = corners[direction[corner]];
            m_Device.ImmediateTexCoordAll(d[0], d[1], d[2]);
            m_Device.ImmediateVertex(screen[corner][0], screen[corner][1], depth);
        }
        m_Device.ImmediateEnd();
    }

private:
    GfxDevice& m_Device;
    Radir::Material* m_Material = nullptr;
    const VertexChannelBinding* m_Channels = nullptr;
    ShaderPropertySheet m_Sheet;
};

// Counts halvings of the width down to 1: a width of 128 gives 8 mips, numbered 0 to 7.
int CubeMipCount(const RenderTexture& texture)
{
    int count = 1;
    for (int width = texture.GetWidth(); width > 1; width >>= 1)
        ++count;
    return count;
}

// Draws every selected face of one mip, the depth of the quads moving closer after each.
struct CubeFacePass
{
    CubemapDrawState& state;
    uint32_t faceMask;
    // A reference, so the depth keeps falling across all the passes of one ConvolveCubemap call.
    float& depth;

    void Draw(RenderTexture& target, int mip, const auto& setValues)
    {
        for (int face = 0; face < 6; ++face)
        {
            if ((faceMask & (1u << face)) == 0)
                continue;
            setValues(state);
            state.DrawCubemapFace(target, mip, face, depth);
            depth -= kCubeQuadDepthStep;
        }
    }
};

// `mip` is where the copy lands and `level` where it is read. They are equal for plain copies and
// differ only in the last stage of ConvolveCubemap.
void CopyCubeMip(
    CubeFacePass& pass, Radir::Material& copy, RenderTexture& from, RenderTexture& to, int mip, float level)
{
    pass.state.SetMaterial(copy);
    pass.Draw(to, mip,
        [&](CubemapDrawState& state)
        {
            state.SetSource(CubeProperties().mainTex, from);
            state.Sheet().SetFloat(CubeProperties().level, false, level);
        });
}
} // namespace

bool BlendCubemaps(RenderTexture* a, RenderTexture* b, RenderTexture* target, float t)
{
    Radir::Material* blend = GetUtilityMaterial(gCubeBlendMaterial, "Hidden/CubeBlend");
    if (blend == nullptr || a == nullptr || b == nullptr || target == nullptr)
        return false;
    const CubeProcessingProperties& names = CubeProperties();
    // Textures and blend factor go on the material before its pass is applied below; only the
    // level changes per draw.
    blend->SetTexture(names.texA, a);
    blend->SetTexture(names.texB, b);
    blend->SetFloat(names.value, std::clamp(t, 0.0f, 1.0f));
    CubemapDrawState state;
    state.SetMaterial(*blend);
    const DeviceMatricesScope matrices;
    int level = 0;
    // Runs until the width reaches 0, so the mip of width 1 is drawn too: a width of 128 draws
    // levels 0 to 7.
    for (int width = target->GetWidth(); width > 0; width >>= 1, ++level)
    {
        for (int face = 0; face < 6; ++face)
        {
            state.Sheet().SetFloat(names.level, false, float(level));
            state.DrawCubemapFace(*target, level, face, kCubeQuadStartDepth);
        }
    }
    RenderTexture::SetBackBufferActive();
    return true;
}

float ConvolutionSampleLevel(int mip, int width)
{
    const int mipWidth = std::max(width >> mip, 1);
    if (mipWidth == 1)
        return 7.0f;
    const float r = float(mip) / 6.0f;
    const float c = std::pow(r, 1.9f) * 2.0f * float(width);
    // At c = 1 the formula below also gives -1, so there is no jump here.
    if (c < 1.0f)
        return -1.0f;
    int k = 0;
    while (k < 8 && std::ldexp(1.0f, k + 1) <= c)
        ++k;
    const float low = std::ldexp(1.0f, k);
    // The fraction grows from 0 at 2^k to 1 at 2^(k+1), which joins neighbouring segments. k stops
    // at 8, so beyond 512 the last segment simply goes on.
    return float(k - 1) + (c - low) / (2.0f * low - low);
}

// Returns -1 when a texture or material is absent, before anything is changed, 1 when `a` holds
// the finished chain, and 0 when more calls are needed or there was nothing to do.
int ConvolveCubemap(
    RenderTexture* a, RenderTexture* b, bool keep, uint32_t faceMask, int firstMip, int lastMip, bool finish)
{
    Radir::Material* blur = GetUtilityMaterial(gCubeBlurMaterial, "Hidden/CubeBlur");
    Radir::Material* copy = GetUtilityMaterial(gCubeCopyMaterial, "Hidden/CubeCopy");
    if (a == nullptr || b == nullptr || blur == nullptr || copy == nullptr)
        return -1;
    const CubeProcessingProperties& names = CubeProperties();
    a->SetFilterMode(0);
    b->SetFilterMode(0);
    const DeviceMatricesScope matrices;
    const GfxDeviceFrameScope frame(*GetGfxDevice());
    CubemapDrawState state;
    float depth = kCubeQuadStartDepth;
    CubeFacePass pass {state, faceMask, depth};
    const uint32_t first = uint32_t(firstMip);
    // The unsigned conversion turns a last mip of -1 into the largest value, meaning no upper
    // limit.
    const uint32_t last = uint32_t(lastMip);
    const int width = a->GetWidth();
    const int smallest = CubeMipCount(*a) - 1;
    // Only face 5 is tested: mask 0x20 counts just as 0x3F does. A caller that draws one face per
    // call must therefore leave face 5 for last.
    const bool allFaces = (faceMask & (1u << 5)) != 0;

    bool reachedSmallest = false;
    float texel = width > 1 ? 1.0f / float(std::max(width >> 1, 1)) : 1.0f;
    // The texel size doubles in the loop header so that skipped mips advance it too. It is the
    // reciprocal of the target mip's width: 1/64 for mip 1 of a cube 128 wide.
    for (int mip = 1; width > 1 && mip <= smallest; ++mip, texel *= 2.0f)
    {
        if (uint32_t(mip) > last)
            break;
        reachedSmallest = mip == smallest;
        if (uint32_t(mip) < first)
        {
            // Resuming at an even mip reads the odd mip before it from `b`. With first = 4, mip 3
            // is copied from `a`, where an earlier partial call left it; `keep` says that `b`
            // still holds it.
            if (a != b && uint32_t(mip) == first - 1 && (mip & 1) != 0 && !keep)
                CopyCubeMip(pass, *copy, *a, *b, mip, float(mip));
            continue;
        }
        // Odd mips are blurred from `a` into `b` and even ones from `b` into `a`, each reading
        // level mip - 1. Neither texture is read and written in one draw, as long as the two
        // differ.
        RenderTexture& source = (mip & 1) != 0 ? *a : *b;
        RenderTexture& target = (mip & 1) != 0 ? *b : *a;
        state.SetMaterial(*blur);
        pass.Draw(target, mip,
            [&](CubemapDrawState& s)
            {
                s.SetSource(names.mainTex, source);
                s.Sheet().SetFloat(names.texel, false, texel);
                s.Sheet().SetFloat(names.scale, false, 1.0f);
                s.Sheet().SetFloat(names.radius, false, 3.0f);
                s.Sheet().SetFloat(names.level, false, float(mip - 1));
            });
    }

    int result = 0;
    if (reachedSmallest && finish)
    {
        for (int mip = 0; mip <= smallest; ++mip)
        {
            // `b` already has the odd mips blurred in this call; the even ones and those before
            // `first` are still only in `a`. After this loop `b` holds the whole chain.
            if (uint32_t(mip) < first || (mip & 1) == 0)
                CopyCubeMip(pass, *copy, *a, *b, mip, float(mip));
        }
        b->SetFilterMode(2);
        // Refills `a` from the complete chain at levels that may be fractional. Mip 0 is left out,
        // so the captured image stays as it was.
        for (int mip = 1; mip <= smallest; ++mip)
            CopyCubeMip(pass, *copy, *b, *a, mip, ConvolutionSampleLevel(mip, width));
        result = allFaces ? 1 : 0;
    }
    else if (!finish && a != b && width > 1)
    {
        int copiedLast = -1;
        // A partial call brings its odd mips back to `a`, which then holds every mip done so far
        // for the next call to resume from. At width 128 the smallest mip is 7, so the chain
        // counts as complete once mip 7 is copied and face 5 is in the mask.
        for (int mip = 1; mip <= smallest; mip += 2)
        {
            if (uint32_t(mip) < first || uint32_t(mip) > last)
                continue;
            CopyCubeMip(pass, *copy, *b, *a, mip, float(mip));
            copiedLast = mip;
        }
        result = allFaces && copiedLast == smallest ? 1 : 0;
    }
    RenderTexture::SetBackBufferActive();
    // Until the chain is complete, `a` stays in mode 0, which the blur passes of later calls set
    // again anyway.
    if (result == 1)
        a->SetFilterMode(2);
    return result;
}

int ConvolveReflectionProbe(
    ReflectionProbeCapture& capture, bool keep, uint32_t faceMask, int firstMip, int lastMip, bool finish)
{
    // A target without further mips has nothing to convolve, so this is 0, not the failure value
    // -1.
    if (capture.renderTarget == nullptr || capture.renderTarget->GetMipmapCount() <= 1)
        return 0;
    return ConvolveCubemap(capture.renderTarget, capture.convolvedTarget, keep, faceMask, firstMip, lastMip, finish);
}

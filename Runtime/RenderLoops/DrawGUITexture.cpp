/*
 * Draws a textured rectangle or nine-slice by building its vertices and indices in a dynamic
 * buffer chunk and drawing that chunk once per material pass. The two short DrawGUITexture
 * overloads forward to the long one with the whole texture as source. That one snaps the edges to
 * pixels, fills the chunk, picks the caller's material or the built-in one, and sets the texture
 * on it before applying its passes. The built-in material's id and the vertex format persist
 * between calls.
 */
#include "Runtime/RenderLoops/DrawGUITexture.h"

#include "Runtime/Cameras/ImageEffects/GraphicsBlit.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Device/DynamicVBO.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/MeshRendering/MeshVertexFormat.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/Texture.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr uint32_t kGUITextureChannels = 0x0D;
constexpr uint32_t kGUITextureStride = 24;

// The layout has to agree with the channel mask and stride above: 12 bytes of position, 4 of
// colour and 8 of texture coordinates make 24.
struct GUITextureVertex
{
    float x, y, z;
    ColorRGBA32 color;
    float u, v;
};
static_assert(sizeof(GUITextureVertex) == kGUITextureStride);

// The vertex format and "_MainTex", resolved once.
struct GUITextureStatics
{
    LazyMeshVertexFormat format {kGUITextureChannels};
    int32_t mainTex = -1;
    GUITextureStatics() { FastPropertyName::Init(mainTex, "_MainTex"); }
};
GUITextureStatics& GetGUITextureStatics()
{
    // Built on the first call, so the property name is resolved when something is first drawn and
    // not during static initialisation.
    static GUITextureStatics statics;
    return statics;
}

// An id is kept instead of a pointer, so each use looks the material up again and a failed lookup
// leads to a new one being created.
InstanceID gGUITextureMaterial = 0;

bool IsPowerOfTwoSize(int value)
{
    // A power of two shares no bit with its predecessor: 128 & 127 is 0, while 96 & 95 is 64. Zero
    // would pass that test too, hence the sign check.
    return value > 0 && (value & (value - 1)) == 0;
}

// Vertex 4r + c of the 4 x 4 grid; without borders only the four corners are written.
void WriteGUITextureVertices(GUITextureVertex* out, const float xs[4], const float ys[4], const float us[4],
    const float vs[4], ColorRGBA32 color, bool grid)
{
    if (!grid)
    {
        out[0] = {xs[0], ys[0], 0.0f, color, us[0], vs[0]};
        out[1] = {xs[3], ys[0], 0.0f, color, us[3], vs[0]};
        out[2] = {xs[0], ys[3], 0.0f, color, us[0], vs[3]};
        out[3] = {xs[3], ys[3], 0.0f, color, us[3], vs[3]};
        return;
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[4 * r + c] = {xs[c], ys[r], 0.0f, color, us[c], vs[r]};
}

void WriteGUITextureIndices(uint16_t* out, bool grid)
{
    if (!grid)
    {
        // Both triangles share the diagonal between vertices 1 and 2 and wind the same way, as do
        // the grid cells below.
        const uint16_t quad[6] = {0, 2, 1, 1, 2, 3};
        std::memcpy(out, quad, sizeof(quad));
        return;
    }
    int n = 0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            // The top-left index of a cell in a grid four vertices wide. Row 1, column 2 gives a =
            // 6 and the triangles 6, 10, 7 and 7, 10, 11; the last cell ends at vertex 15.
            const uint16_t a = uint16_t(4 * r + c);
            const uint16_t cell[6]
                = {a, uint16_t(a + 4), uint16_t(a + 1), uint16_t(a + 1), uint16_t(a + 4), uint16_t(a + 5)};
            std::memcpy(out + n, cell, sizeof(cell));
            n += 6;
        }
}
} // namespace

float SnapGUITexturePixel(float value)
{
    // Negative values need their own branch because trunc rounds towards zero: -1.7 becomes about
    // -2.2 and then -2, and -1.2 becomes about -1.7 and then -1. On the other branch 2.5 gives 3.
    if (value < 0.0f)
        return std::trunc(value + 0.5f - 0.99999994f);
    return std::floor(value + 0.5f);
}

Radir::Material* InitGUITextureMaterial()
{
    if (auto* material = Object::DynamicCast<Radir::Material>(Object::IDToPointer(gGUITextureMaterial)))
        return material;
    auto* shader = Object::DynamicCast<Shader>(
        GetBuiltinResourceManager().GetResource(Shader::kClassID, "Internal-GUITexture.shader"));
    if (shader == nullptr)
        return nullptr;
    Radir::Material* material = Radir::Material::CreateMaterial(*shader, 61);
    gGUITextureMaterial = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

void SetGUITextureMainTex(Radir::Material& material, Texture& texture)
{
    const int32_t mainTex = GetGUITextureStatics().mainTex;
    // The texture is assigned before the property test, so a material without "_MainTex" skips
    // only the scale.
    material.SetTexture(mainTex, &texture);
    if (!material.HasProperty(mainTex))
        return;
    const int width = texture.GetDataWidth();
    const int height = texture.GetDataHeight();
    Vector2f scale(1.0f, 1.0f);
    const bool padded = texture.GetGLWidth() != width || texture.GetGLHeight() != height;
    // Scaling applies just to a 2D texture with a non-power-of-two side whose stored size differs
    // from its data size. For 100 x 50 texels stored as 128 x 64, both scales are 0.78125.
    if ((!IsPowerOfTwoSize(width) || !IsPowerOfTwoSize(height)) && texture.GetDimension() == 2 && padded
        && texture.GetUsageMode() != 6)
    {
        // With mipmaps, both sizes are shifted by the quality limit before dividing. A limit of 1
        // turns 100 of 128 into 50 of 64. A stored size shifted down to 0 falls back to scale 1
        // instead of dividing by zero.
        const int skip = texture.GetMipmapCount() > 1 ? Texture::GetTextureQualityLimit() : 0;
        const int storedWidth = texture.GetGLWidth() >> skip;
        const int storedHeight = texture.GetGLHeight() >> skip;
        scale.x = storedWidth < 1 ? 1.0f : float(width >> skip) / float(storedWidth);
        scale.y = storedHeight < 1 ? 1.0f : float(height >> skip) / float(storedHeight);
    }
    material.SetTextureScaleAndOffset(mainTex, scale, Vector2f(0.0f, 0.0f));
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int leftBorder, int rightBorder,
    int topBorder, int bottomBorder, ColorRGBA32 color, Radir::Material* material)
{
    Radir::Material* builtin = InitGUITextureMaterial();
    if (texture == nullptr)
    {
        RADIR_LOG_ERROR("DrawGUITexture: texture is null");
        return;
    }
    const float width = float(texture->GetDataWidth());
    const float height = float(texture->GetDataHeight());
    // The edges are snapped, not the size, so rectangles that share an edge value also share the
    // pixel edge. x = 10.4 with width 20.3 covers 10 to 31.
    const float x0 = SnapGUITexturePixel(screenRect.x);
    const float x1 = SnapGUITexturePixel(screenRect.x + screenRect.width);
    const float y0 = SnapGUITexturePixel(screenRect.y);
    const float y1 = SnapGUITexturePixel(screenRect.y + screenRect.height);
    const float u0 = sourceRect.x;
    const float u1 = sourceRect.x + sourceRect.width;
    const float v0 = sourceRect.y;
    const float v1 = sourceRect.y + sourceRect.height;
    const float left = float(leftBorder), right = float(rightBorder), top = float(topBorder),
                bottom = float(bottomBorder);
    // Borders keep their pixel size on screen while the middle stretches. With a 64-texel width,
    // the full source, borders of 16 and edges 10 and 110, xs is 10, 26, 94, 110 and us is 0,
    // 0.25, 0.75, 1.
    const float xs[4] = {x0, x0 + left, x1 - right, x1};
    const float us[4] = {u0, u0 + left / width, u1 - right / width, u1};
    // Rows run from y1 to y0 while v rises from v0 to v1, so the lowest v lands on the y1 edge.
    // That is why the bottom border comes first in both arrays.
    const float ys[4] = {y1, y1 - bottom, y0 + top, y0};
    const float vs[4] = {v0, v0 + bottom / height, v1 - top / height, v1};
    const bool grid = leftBorder != 0 || rightBorder != 0 || topBorder != 0 || bottomBorder != 0;
    // The counts must match what the two writers produce: nine cells of six indices over 16
    // vertices, or one quad of six over 4.
    const uint32_t vertexCount = grid ? 16 : 4;
    const uint32_t indexCount = grid ? 54 : 6;

    GfxDevice& device = *GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    DynamicVBOChunkHandle chunk;
    if (!vbo.GetChunk(kGUITextureStride, vertexCount, indexCount, kPrimitiveTriangles, chunk))
        return;
    WriteGUITextureVertices(static_cast<GUITextureVertex*>(chunk.vertexData), xs, ys, us, vs, color, grid);
    WriteGUITextureIndices(static_cast<uint16_t*>(chunk.indexData), grid);
    // Writing ends here, but the handle is still needed: each pass below draws this same chunk.
    vbo.ReleaseChunk(chunk, vertexCount, indexCount);

    Radir::Material* drawn = material != nullptr ? material : builtin;
    if (drawn == nullptr)
        return;
    if (!drawn->ArePropertiesBuilt())
        drawn->BuildProperties();
    drawn->MakeSharedDataUnique();
    // This writes to whichever material is drawn, so a caller's own material keeps the texture and
    // scale after the call.
    SetGUITextureMainTex(*drawn, *texture);
    MeshVertexFormat* format = GetGUITextureStatics().format.Get();
    if (format == nullptr)
        return;
    for (int pass = 0; pass < drawn->GetPassCount(); ++pass)
    {
        // A pass that yields no channels is skipped and the remaining ones are still drawn. The
        // vertex declaration is fetched per pass because channel masks can differ.
        const VertexChannelBinding* channels = SetMaterialPass(*drawn, pass, GetDefaultPassContext());
        if (channels == nullptr)
            continue;
        vbo.DrawChunk(chunk, *channels, format->GetAvailableChannels(),
            format->GetVertexDeclaration(channels->channelMask), nullptr, 0);
    }
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Radir::Material* material)
{
    DrawGUITexture(screenRect, texture, Rectf(0.0f, 0.0f, 1.0f, 1.0f), 0, 0, 0, 0, color, material);
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, int leftBorder, int rightBorder, int topBorder,
    int bottomBorder, ColorRGBA32 color, Radir::Material* material)
{
    DrawGUITexture(screenRect, texture, Rectf(0.0f, 0.0f, 1.0f, 1.0f), leftBorder, rightBorder, topBorder, bottomBorder,
        color, material);
}

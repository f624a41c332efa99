/*
 * Gives render surfaces their GL storage and fills in records for surfaces whose GL objects came
 * from outside. Colour and depth creation share one path: store the format row, clamp the sample
 * count, name the texture, then allocate. The surface's texture record decides between texture
 * storage and a renderbuffer, so the name has to exist before allocation. External surfaces skip
 * allocation, and their record is rebuilt from the arguments.
 */
#include "Runtime/Device/GLES/Surfaces/SurfaceCreationGLES.h"

#include "Runtime/Device/GLES/Surfaces/DeviceContextGLES.h"
#include "Runtime/Device/GLES/DeviceStateGLES.h"
#include "Runtime/Device/GLES/GLInterfaceGLES.h"
#include "Runtime/Device/GLES/GraphicsCapsGLES.h"
#include "Runtime/Device/GLES/Surfaces/RenderSurfaceGLES.h"
#include "Runtime/Device/GLES/TextureRecordGLES.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxTextureBinding.h"
#include "Runtime/Image/TextureFormat.h"

#include <algorithm>

namespace
{
constexpr uint32_t kStencilOnlyRowGLES = 31;
constexpr uint32_t kDepthCompareFlagGLES = 0x08;

// Makes nothing for texture id 0 or for a surface that has a renderbuffer, and a record that
// already has a name keeps it, so repeated calls are harmless.
void EnsureSurfaceTextureName(GLInterfaceGLES& gl, RenderSurfaceGLES& surface)
{
    if (surface.textureID == 0 || surface.renderbuffer != 0)
        return;
    TextureRecordGLES& record = GetOrCreateTextureRecordGLES(surface.textureID);
    if (record.name == 0)
    {
        record.name = gl.GenTexture();
        // CreateDepthSurfaceGLES later turns this index into the GL target for its compare
        // parameters.
        record.targetIndex = uint32_t(surface.dimension);
    }
}

// Expects formatRow and samples to be final and the texture name to be made already.
void AllocateSurfaceTexture(const DeviceContextGLES& context, RenderSurfaceGLES& surface)
{
    GLInterfaceGLES& gl = *context.gl;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GfxTextureBinding binding {0, 0, surface.textureID};
    SetTexturesGLES(gl, *context.state, 1, &binding);

    TextureRecordGLES* record = SurfaceTextureRecordGLES(surface);
    if (record == nullptr)
    {
        // A renderbuffer the surface already holds is kept, since overwriting its name would leak
        // the GL object.
        if (surface.renderbuffer == 0)
            surface.renderbuffer = gl.CreateRenderbuffer(surface.samples, surface.formatRow, surface.width, surface.height);
        // Where depth and stencil cannot share one packed format, stencil gets its own
        // renderbuffer, with the same size and sample count so that both fit one framebuffer.
        if (surface.stencilRenderbuffer == 0 && caps.supportsDepthCubeTextures && !caps.gl.hasPackedDepthStencil
            && gl.tables.IsDepthStencilRow(surface.formatRow))
            surface.stencilRenderbuffer = gl.CreateRenderbuffer(surface.samples, kStencilOnlyRowGLES, surface.width, surface.height);
        return;
    }
    // Without the mipmap flag there is one level. A depth of 0 counts as 1 here and in the storage
    // call.
    const int mipCount = (surface.flags & kSurfaceMipMapped) != 0
        ? CalculateMipCount(surface.width, surface.height, std::max(int(surface.depth), 1))
        : 1;
    gl.CreateTextureStorage(record->name, surface.dimension, surface.formatRow, mipCount, surface.width, surface.height,
        std::max(int(surface.depth), 1));
    if (surface.dimension == 2)
        gl.SetTextureParameters(2, 1, 1, 0, false, 2, 0.0f, 0);
}

void PrepareSurfaceGLES(const DeviceContextGLES& context, RenderSurfaceGLES& surface, uint32_t formatRow)
{
    surface.formatRow = formatRow;
    // With a maximum of 4, a request for 8 samples becomes 4; a reported maximum of 0 counts as 1.
    surface.samples = std::min(int(surface.samples), std::max(GetGraphicsCaps().gl.maxSamples, 1));
    EnsureSurfaceTextureName(*context.gl, surface);
    // A surface flagged as having no storage still gets its texture name above, but no memory.
    if ((surface.flags & kSurfaceNoStorage) == 0)
        AllocateSurfaceTexture(context, surface);
}
} // namespace

TextureRecordGLES* SurfaceTextureRecordGLES(const RenderSurfaceGLES& surface)
{
    // A renderbuffer takes precedence: a surface with both a texture id and a renderbuffer yields
    // null here.
    TextureRecordGLES* record
        = surface.textureID != 0 && surface.renderbuffer == 0 ? FindTextureRecordGLES(surface.textureID) : nullptr;
    return record != nullptr && IsValidGLName(record->name) ? record : nullptr;
}

void CreateColorSurfaceGLES(const DeviceContextGLES& context, RenderSurfaceGLES& surface, uint32_t formatRow)
{
    PrepareSurfaceGLES(context, surface, formatRow);
}

void CreateDepthSurfaceGLES(const DeviceContextGLES& context, RenderSurfaceGLES& surface, uint32_t formatRow)
{
    PrepareSurfaceGLES(context, surface, formatRow);
    const TextureRecordGLES* record = SurfaceTextureRecordGLES(surface);
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Comparison is a texture parameter, so a depth renderbuffer, which has no record, skips it.
    // With it, shader lookups return the result of reference <= stored depth instead of the depth
    // itself.
    if (record != nullptr && (surface.flags & kDepthCompareFlagGLES) != 0
        && (surface.samples < 2 || caps.gl.hasMultisampleTextures))
    {
        GLInterfaceGLES& gl = *context.gl;
        const GLenum target = gl.tables.TextureTarget(int(record->targetIndex));
        gl.gl.glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        gl.gl.glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
}

void CreateColorSurfacePlatformGLES(const DeviceContextGLES& context, RenderSurfaceBase* surface, int format)
{
    const TranslationTablesGLES& tables = context.gl->tables;
    const bool sRGB = (surface->flags & kSurfaceSRGB) != 0;
    uint32_t row = tables.FormatRowForRenderTexture(format, sRGB);
    // 0xFFFFFFFF means the format has no row; the default render-texture format then stands in,
    // with the same sRGB choice.
    if (row == 0xFFFFFFFF)
        row = tables.FormatRowForRenderTexture(GetGraphicsCaps().gl.defaultRenderTextureFormat, sRGB);
    CreateColorSurfaceGLES(context, *AsSurfaceGLES(surface), row);
}

void CreateDepthSurfacePlatformGLES(const DeviceContextGLES& context, RenderSurfaceBase* surface, int depthFormat)
{
    CreateDepthSurfaceGLES(context, *AsSurfaceGLES(surface), TranslationTablesGLES::DepthFormatRow(depthFormat));
}

// Resets the whole record before filling it, so GL names held in a reused surface are dropped
// without being deleted; the caller must have dealt with them.
RenderSurfaceGLES* CreateExternalSurfaceGLES(const DeviceContextGLES& context, RenderSurfaceGLES* surface,
    bool isColor, int dimension, int32_t textureID, GLuint renderbuffer, GLenum internalFormat, uint32_t flags,
    const ExternalSurfaceSizeGLES& size)
{
    if (surface == nullptr)
        surface = AsSurfaceGLES(context.device->AllocRenderSurface(isColor));
    const bool colorFlag = isColor;
    *surface = RenderSurfaceGLES {};
    surface->isColor = colorFlag;
    surface->width = size.width;
    surface->height = size.height;
    surface->isBackBuffer = size.backBuffer;
    // The texture id, renderbuffer, format and other flags passed in are ignored here, and
    // HasSurfaceAPIObject is false for the result.
    if ((flags & kSurfaceNoStorage) != 0)
    {
        surface->samples = 1;
        surface->depth = 1;
        surface->dimension = 2;
        surface->flags = kSurfaceNoStorage;
        return surface;
    }
    surface->textureID = textureID;
    surface->flags = flags;
    surface->dimension = dimension;
    surface->depth = size.depth;
    surface->samples = std::min(size.samples, std::max(GetGraphicsCaps().gl.maxSamples, 1));
    surface->renderbuffer = renderbuffer;
    surface->formatRow = TranslationTablesGLES::FormatRowForGLInternalFormat(internalFormat);
    surface->stencilRenderbuffer = 0;
    // An id registered beforehand through RegisterNativeTextureNameGLES keeps its outside name; an
    // id without a name gets a fresh one, without storage.
    EnsureSurfaceTextureName(*context.gl, *surface);
    return surface;
}

RenderSurfaceGLES* MakeNullSurfaceGLES(const DeviceContextGLES& context, bool isColor, const ExternalSurfaceSizeGLES& size)
{
    return CreateExternalSurfaceGLES(context, nullptr, isColor, 2, 0, 0, 0, kSurfaceNoStorage, size);
}

// The id is returned but not written into the surface, so a caller that got a new one has to store
// it.
int32_t RegisterNativeTextureNameGLES(const DeviceContextGLES& context, RenderSurfaceGLES* surface, GLuint name)
{
    int32_t textureID = surface != nullptr ? surface->textureID : 0;
    if (name != 0 && textureID == 0)
        textureID = context.device->CreateTextureID();
    if (textureID == 0)
        return 0;
    // Name 0 with an existing id clears the record's name, after which EnsureSurfaceTextureName
    // would generate a new one.
    GetOrCreateTextureRecordGLES(textureID).name = name;
    return textureID;
}

/*
 * Copies rendered pixels between surfaces and from the current target into textures or CPU images.
 * Grabs and readbacks take colour 0 of the current target; if it needs resolving, a single-sampled
 * surface, temporary or kept by the device, takes its place as the read source. The formats on
 * both sides then decide how the pixels travel. Both start from the draw framebuffer bound in GL,
 * so a pending target change must be flushed before they are called. They rebind framebuffers
 * directly and therefore save the previous bindings first.
 */
#include "Runtime/Device/GLES/Surfaces/SurfaceTransferGLES.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Device/GLES/Compute/MemoryBarriersGLES.h"
#include "Runtime/Device/GLES/GLInterfaceGLES.h"
#include "Runtime/Device/GLES/GraphicsCapsGLES.h"
#include "Runtime/Device/GLES/Surfaces/DeviceContextGLES.h"
#include "Runtime/Device/GLES/Surfaces/FramebufferManagerGLES.h"
#include "Runtime/Device/GLES/Surfaces/RenderSurfaceGLES.h"
#include "Runtime/Device/GLES/Surfaces/SurfaceCreationGLES.h"
#include "Runtime/Device/GLES/TextureRecordGLES.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxTextureBinding.h"
#include "Runtime/Image/ImageReference.h"

#include <algorithm>

namespace
{
constexpr uint32_t kRGBA8RowGLES = 3;
// Colour attachment i is selected by this value plus i.
constexpr int kReadSelectorColor0 = 3;

const RenderSurfaceGLES* CurrentColorGLES(const DeviceContextGLES& context)
{
    return AsSurfaceGLES(context.framebuffers->CurrentTarget().color[0]);
}

// Returns null when the source can be read as it is. Otherwise the caller owns the returned
// surface, which has the full size of the source and is left bound as the read framebuffer.
RenderSurfaceGLES* ResolveToTemporarySurface(
    const DeviceContextGLES& context, RenderSurfaceGLES& source, const RenderSurfaceBase& destination)
{
    if (!IsSurfaceMultisampledGLES(context, source, &destination))
        return nullptr;
    // Taking the destination's row means that the copy after the resolve has the same format on
    // both sides.
    const uint32_t row = SurfaceFormatGLES(context, destination);
    GfxDevice& device = *context.device;
    RenderSurfaceGLES* temporary = AsSurfaceGLES(device.AllocRenderSurface(true));
    // The id must be set before creation: with id 0 the surface would get a renderbuffer, which
    // cannot be sampled by the blitter.
    temporary->textureID = device.CreateTextureID();
    temporary->width = source.width;
    temporary->height = source.height;
    temporary->depth = 1;
    temporary->samples = 1;
    temporary->flags = 0;
    temporary->dimension = 2;
    CreateColorSurfaceGLES(context, *temporary, row);
    ResolveSurfaceGLES(context, *temporary, source);
    context.gl->BindFramebuffer(1, context.framebuffers->ColorOnlyFramebuffer(temporary));
    return temporary;
}

// The device's kept resolve surface when it still fits the target, resolved into; otherwise a new
// one that the device keeps in place of the old.
RenderSurfaceGLES* ResolveToKeptSurface(const DeviceContextGLES& context, RenderSurfaceGLES& source)
{
    // The source is passed as its own destination, so the float mismatch test cannot trigger and
    // the sample count alone decides.
    if (!IsSurfaceMultisampledGLES(context, source, &source))
        return nullptr;
    // A reference to the device's slot: assigning it below changes what the device keeps. The
    // caller checks that context.readbackResolve is not null.
    RenderSurfaceGLES*& kept = *context.readbackResolve;
    // A kept surface of 1280x720 is replaced when the target becomes 1920x1080, and likewise when
    // the format row differs. The release sets the slot to null, which leads into the creation
    // below.
    if (kept != nullptr
        && (kept->width != source.width || kept->height != source.height
            || kept->formatRow != SurfaceFormatGLES(context, source)))
        ReleaseReadbackResolveGLES(context, kept);
    if (kept == nullptr)
    {
        // This call already resolves into the new surface and binds it for reading, so nothing
        // more is left to do.
        kept = ResolveToTemporarySurface(context, source, source);
        return kept;
    }
    ResolveSurfaceGLES(context, *kept, source);
    context.gl->BindFramebuffer(1, context.framebuffers->ColorOnlyFramebuffer(kept));
    return kept;
}

void ReleaseTemporarySurface(const DeviceContextGLES& context, GLuint previousDraw, RenderSurfaceGLES* temporary)
{
    if (temporary == nullptr)
        return;
    // Rebound before the surface is destroyed, because GL resets a binding to 0 when the bound
    // framebuffer is deleted.
    context.gl->BindFramebuffer(0, previousDraw);
    // Frees the GL objects first; the record that names them goes afterwards.
    context.framebuffers->DestroySurface(temporary, nullptr, 0);
    context.device->DeallocRenderSurface(temporary);
}

// RGBA (3 colours and alpha) covers RGB and RG. RG does not cover RGB, as 2 < 3, and RGB does not
// cover RGBA for want of alpha.
bool ChannelsCover(const FormatChannelClassGLES& source, const FormatChannelClassGLES& destination)
{
    return source.colors >= destination.colors && (source.alpha || !destination.alpha);
}

// Whether glCopyTexSubImage2D may copy between the two rows; a refusal sends GrabIntoSurfaceGLES
// on to a framebuffer blit or a CPU copy.
bool IsCopyAllowed(const DeviceContextGLES& context, uint32_t source, uint32_t destination)
{
    const TranslationTablesGLES& tables = context.gl->tables;
    if (source == destination)
        return true;
    // GL does not convert between integer and normalized or float formats in a copy, on desktop or
    // ES.
    if (tables.IsIntegerRow(source) != tables.IsIntegerRow(destination))
        return false;
    if (IsApiLevelDesktop(context.gl->ApiLevel()))
        return true;
    if (tables.IsFloatOrHalfRow(source) || tables.IsFloatOrHalfRow(destination))
        return false;
    const FormatChannelClassGLES from = FormatChannelClass(context, source);
    const FormatChannelClassGLES to = FormatChannelClass(context, destination);
    // Depth rows are valid but have neither colours nor alpha, so two different depth rows end
    // here. Equal rows were accepted at the top.
    if (!from.valid || !to.valid || (from.colors == 0 && !from.alpha) || (to.colors == 0 && !to.alpha))
        return false;
    return ChannelsCover(from, to);
}

struct ReadbackFormatGLES
{
    int bytesPerPixel;
    GLenum expected; // 0 none
};

// The result is written only when this returns true; false means that images of the format cannot
// be read back.
bool ReadbackFormatOf(TextureFormat format, ReadbackFormatGLES& result)
{
    switch (format)
    {
    case kTexFormatAlpha8: result = {1, GL_ALPHA}; return true;
    case kTexFormatRGB24: result = {3, GL_RGB}; return true;
    case kTexFormatRGBA32: result = {4, GL_RGBA}; return true;
    case kTexFormatARGB32: result = {4, 0}; return true;
    case kTexFormatARGBFloat: result = {16, 0}; return true;
    case kTexFormatRGB565: result = {2, GL_UNSIGNED_SHORT_5_6_5}; return true;
    case kTexFormatRGBAHalf: result = {8, GL_RGBA}; return true;
    case kTexFormatRGBAFloat: result = {16, GL_RGBA}; return true;
    default: return false;
    }
}

// The OES extension's constant has a different value from the core one, and a driver may report
// either as its read type.
bool IsHalfTypeGLES(GLenum type)
{
    return type == GL_HALF_FLOAT || type == GL_HALF_FLOAT_OES;
}
} // namespace

// The colour count leaves alpha out: RGBA is 3 with alpha, GL_ALPHA is 0 with alpha, and depth is
// 0 without it yet still valid.
FormatChannelClassGLES FormatChannelClass(const DeviceContextGLES& context, uint32_t formatRow)
{
    switch (context.gl->tables.FormatDesc(formatRow).format)
    {
    case GL_DEPTH_COMPONENT:
    case GL_DEPTH_STENCIL: return {0, false, true};
    case GL_RGB:
    case GL_RGB_INTEGER: return {3, false, true};
    case GL_RGBA:
    case GL_RGBA_INTEGER: return {3, true, true};
    case GL_RG:
    case GL_RG_INTEGER: return {2, false, true};
    case GL_RED:
    case GL_RED_INTEGER: return {1, false, true};
    case GL_ALPHA: return {0, true, true};
    default: return {};
    }
}

uint32_t SurfaceFormatGLES(const DeviceContextGLES& context, const RenderSurfaceBase& surface)
{
    // A back buffer's own formatRow is not consulted; its row follows from the default format and
    // the sRGB flag.
    if (surface.isBackBuffer)
        return context.gl->tables.FormatRowForRenderTexture(
            GetGraphicsCaps().gl.defaultRenderTextureFormat, (surface.flags & kSurfaceSRGB) != 0);
    return AsSurfaceGLES(&surface)->formatRow;
}

// True means that the source must be resolved before it is read, which also covers a
// single-sampled source whose float-ness differs from the destination's: the resolve blit then
// does the conversion. Pass null as destination to leave that case out.
bool IsSurfaceMultisampledGLES(
    const DeviceContextGLES& context, const RenderSurfaceBase& source, const RenderSurfaceBase* destination)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // With multisampled render-to-texture, GL resolves implicitly, so the textures already hold
    // single-sampled pixels.
    if (!caps.supportsRenderTextureMSAA || caps.hasMultisampledRenderToTexture)
        return false;
    const TranslationTablesGLES& tables = context.gl->tables;
    if (destination != nullptr && caps.gl.hasFramebufferBlit
        && tables.IsFloatOrHalfRow(SurfaceFormatGLES(context, source))
            != tables.IsFloatOrHalfRow(SurfaceFormatGLES(context, *destination)))
        return true;
    // GL answers this for the bound draw framebuffer, so the back buffer must be bound when it is
    // asked about.
    if (source.isBackBuffer)
        return context.gl->GetInteger(GL_SAMPLE_BUFFERS) > 0;
    return source.samples > 1;
}

// Reads from whatever draw framebuffer is bound; the source serves to find the attachment to read.
// It must therefore be a colour of the current target, with that target's framebuffer bound.
void ResolveSurfaceGLES(const DeviceContextGLES& context, RenderSurfaceGLES& destination, RenderSurfaceGLES& source)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.supportsRenderTextureMSAA || caps.hasMultisampledRenderToTexture)
        return;
    GLInterfaceGLES& gl = *context.gl;
    FramebufferManagerGLES& framebuffers = *context.framebuffers;
    // Depth contents marked as not needed can go now. Colour discards must wait until the resolve
    // has read them, or the image would be lost.
    context.framebuffers->ApplyPendingDiscards(false);

    const GLuint readFramebuffer = gl.BoundFramebuffer(0);
    const RenderTargetSetup& current = framebuffers.CurrentTarget();
    const int count = std::clamp(int(current.colorCount), 0, RenderTargetSetup::kMaxColorSurfaces);
    int index = count;
    for (int i = 0; i < count; ++i)
    {
        const RenderSurfaceGLES* color = AsSurfaceGLES(current.color[i]);
        if (color == nullptr)
            continue;
        // A colour with a renderbuffer is recognised by that name alone; texture ids are compared
        // when it has none.
        const bool match = color->renderbuffer != 0 ? color->renderbuffer == source.renderbuffer
                                                    : color->textureID == source.textureID;
        if (match)
        {
            index = i;
            break;
        }
    }
    const GLuint target = framebuffers.ColorOnlyFramebuffer(&destination);
    // This entry point takes no arguments and works from the read to the draw binding, so both are
    // set for it and put back afterwards.
    if (gl.ApiLevel() == 1 && source.samples > 1 && gl.gl.glResolveMultisampleFramebuffer != nullptr)
    {
        const GLuint previousRead = gl.BoundFramebuffer(1);
        const GLuint previousDraw = gl.BoundFramebuffer(0);
        gl.BindFramebuffer(1, readFramebuffer);
        gl.BindFramebuffer(0, target);
        gl.gl.glResolveMultisampleFramebuffer();
        gl.BindFramebuffer(1, previousRead);
        gl.BindFramebuffer(0, previousDraw);
    }
    else
    {
        // Attachment 2 gives selector 5; index 7 and anything above it give 10.
        gl.BlitFramebufferSimple(readFramebuffer, std::min(kReadSelectorColor0 + index, 10), target,
            destination.width, destination.height, 0);
    }
    // The resolve has now been issued, so the colour discards held back above can follow.
    context.framebuffers->ApplyPendingDiscards(true);
}

// Without framebuffer blits this does nothing and the destination keeps its old contents.
void ResolveDepthGLES(const DeviceContextGLES& context, RenderSurfaceGLES& depth)
{
    if (!GetGraphicsCaps().gl.hasFramebufferBlit)
        return;
    FramebufferManagerGLES& framebuffers = *context.framebuffers;
    // A pending target change has to be applied first, or the framebuffer read next would be the
    // previous target's.
    framebuffers.FlushTarget();
    const GLuint current = framebuffers.CurrentFramebuffer();
    context.gl->BlitFramebufferSimple(current, 1, framebuffers.DepthOnlyFramebuffer(&depth), depth.width, depth.height, 1);
    // The manager still counts this framebuffer as current, so the draw binding is set to match
    // its record.
    context.gl->BindFramebuffer(0, current);
}

// Copies a rectangle of the current colour 0 to the destination's origin. Returns false without a
// colour surface or when no copy path fits the two formats.
bool GrabIntoSurfaceGLES(
    const DeviceContextGLES& context, RenderSurfaceGLES& destination, int x, int y, int width, int height)
{
    GLInterfaceGLES& gl = *context.gl;
    FramebufferManagerGLES& framebuffers = *context.framebuffers;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLuint previousDraw = gl.BoundFramebuffer(0);
    const GLuint previousRead = gl.BoundFramebuffer(1);
    // glCopyTexSubImage2D and glReadPixels take their pixels from the read binding, so it has to
    // point at the rendered image.
    gl.BindFramebuffer(1, previousDraw);
    RenderSurfaceGLES* source = const_cast<RenderSurfaceGLES*>(CurrentColorGLES(context));
    if (source == nullptr)
    {
        gl.BindFramebuffer(1, previousRead);
        return false;
    }

    RenderSurfaceGLES* temporary = nullptr;
    if (IsSurfaceMultisampledGLES(context, *source, &destination))
    {
        IssueTextureBarrierIfStaleGLES(gl, *context.state, kBarrierFramebuffer, destination.textureID);
        const bool whole = x == 0 && y == 0 && width == source->width && height == source->height;
        const uint32_t from = SurfaceFormatGLES(context, *source);
        const uint32_t to = SurfaceFormatGLES(context, destination);
        // A resolve takes no source rectangle, so it can go straight into the destination only for
        // the full surface, such as 0, 0, 1920, 1080 of a 1920x1080 target. Other rectangles, and
        // destinations with channels the source lacks, go through a temporary.
        if (whole && (from == to || ChannelsCover(FormatChannelClass(context, from), FormatChannelClass(context, to))))
        {
            ResolveSurfaceGLES(context, destination, *source);
            gl.BindFramebuffer(0, previousDraw);
            gl.BindFramebuffer(1, previousRead);
            return true;
        }
        temporary = ResolveToTemporarySurface(context, *source, destination);
        // Not null here, since the same multisample test has just passed. Because it has a texture
        // id, a non-integer temporary takes the shader path below.
        source = temporary;
    }

    const GfxTextureBinding binding {0, 0, destination.textureID};
    // glCopyTexSubImage2D names no texture and writes to the bound one, so the destination is
    // bound first.
    SetTexturesGLES(gl, *context.state, 1, &binding);
    IssueTextureBarrierIfStaleGLES(gl, *context.state, kBarrierTextureUpdate, destination.textureID);
    const uint32_t m = SurfaceFormatGLES(context, *source);
    const uint32_t d = SurfaceFormatGLES(context, destination);
    bool done = true;
    // The blitter samples the source, so it needs a texture, and integer rows are left to the
    // copies below.
    if (source->textureID != 0 && !gl.tables.IsIntegerRow(m))
    {
        const GLuint target = framebuffers.ColorOnlyFramebuffer(&destination);
        gl.BindFramebuffer(0, target);
        gl.BindFramebuffer(1, target);
        TextureBlitterGLES& blitter = framebuffers.Blitter();
        if (blitter.Create(context, true))
            blitter.BlitTextureRect(context, source->width, source->height, source->textureID, x, y, width, height, 0,
                0, width, height);
        gl.BindFramebuffer(0, previousDraw);
    }
    else if (IsCopyAllowed(context, m, d))
        gl.gl.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
    else if (caps.gl.hasFramebufferBlit && gl.tables.IsIntegerRow(m) == gl.tables.IsIntegerRow(d))
    {
        // A blit can convert where the copy was refused, as long as both sides are integer or both
        // are not. The resolved temporary is read if there is one, as the current framebuffer
        // would still be multisampled.
        const GLuint from = temporary != nullptr ? framebuffers.ColorOnlyFramebuffer(temporary)
                                                 : framebuffers.CurrentFramebuffer();
        gl.BlitFramebuffer(from, kReadSelectorColor0, framebuffers.ColorOnlyFramebuffer(&destination), x, y, 0, 0,
            width, height, 0);
    }
    else
    {
        // The upload below must not overtake an image write still landing in the destination.
        IssueTextureBarrierIfStaleGLES(gl, *context.state, kBarrierPixelBuffer, destination.textureID);
        // Last resort through the CPU. RGBA with unsigned bytes is the pair GL ES guarantees for
        // reading normalized colour buffers, which limits this to an RGBA8 destination; 64x32
        // pixels take 8192 bytes.
        if (d == kRGBA8RowGLES && width > 0 && height > 0)
        {
            dynamic_array<uint8_t> pixels(size_t(width) * size_t(height) * 4, kMemTempAlloc);
            gl.gl.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            if (const TextureRecordGLES* record = FindTextureRecordGLES(destination.textureID))
                gl.UploadTextureLevel(
                    record->name, 2, -1, d, 0, width, height, 1, GLsizei(pixels.size()), pixels.data());
        }
        else
        {
            RADIR_LOG_ERROR(FormatString("Unsupported render texture format :%d", int(d)).c_str());
            done = false;
        }
    }
    // A temporary's framebuffer may still be bound for reading, so this comes before its release.
    gl.BindFramebuffer(1, previousRead);
    ReleaseTemporarySurface(context, previousDraw, temporary);
    return done;
}

// Reads a rectangle of the bound framebuffer into the image at the destination offset, converting
// when GL cannot deliver the image's own layout. Without a colour surface it skips the resolve and
// reads the framebuffer as bound, where GrabIntoSurfaceGLES would give up.
bool ReadbackImageGLES(const DeviceContextGLES& context, ImageReference& image, int x, int y, int width, int height,
    int destinationX, int destinationY)
{
    GLInterfaceGLES& gl = *context.gl;
    const GraphicsCaps& caps = GetGraphicsCaps();
    ReadbackFormatGLES layout;
    // Clipped to the image: a rectangle larger than what is left of it would be written past
    // its rows.
    width = std::min(width, image.GetWidth() - destinationX);
    // In an image 100 high, 20 rows at destinationY 90 become 10. An offset at or past the end
    // gives zero or less, which the next test rejects.
    height = std::min(height, image.GetHeight() - destinationY);
    if (!ReadbackFormatOf(image.GetFormat(), layout) || destinationX < 0 || destinationY < 0 || width <= 0
        || height <= 0)
        return false;

    const GLuint previousDraw = gl.BoundFramebuffer(0);
    const GLuint previousRead = gl.BoundFramebuffer(1);
    gl.BindFramebuffer(1, previousDraw);
    RenderSurfaceGLES* color = const_cast<RenderSurfaceGLES*>(CurrentColorGLES(context));
    RenderSurfaceGLES* temporary = nullptr;
    if (color != nullptr)
    {
        // The row is written back to the surface itself, and SurfaceFormatGLES then hands it to
        // the resolve surface's creation.
        if (color->formatRow == 0)
            color->formatRow = kRGBA8RowGLES;
        // With a device slot the temporary stays null, so the release at the end does nothing and
        // the kept surface serves the next readback.
        if (context.readbackResolve != nullptr)
            ResolveToKeptSurface(context, *color);
        else
            temporary = ResolveToTemporarySurface(context, *color, *color);
    }

    const TextureFormat format = image.GetFormat();
    const bool floatImage = format == kTexFormatARGBFloat || format == kTexFormatRGBAHalf || format == kTexFormatRGBAFloat;
    GLenum readFormat = GL_RGBA;
    GLenum readType = floatImage ? (gl.ApiLevel() == 1 ? GL_HALF_FLOAT_OES : GL_HALF_FLOAT) : GL_UNSIGNED_BYTE;
    // GL reports this pair for the framebuffer bound for reading, so the query has to come after
    // any resolve has changed that binding.
    if (caps.gl.hasImplementationColorRead)
    {
        readFormat = GLenum(gl.GetInteger(GL_IMPLEMENTATION_COLOR_READ_FORMAT));
        readType = GLenum(gl.GetInteger(GL_IMPLEMENTATION_COLOR_READ_TYPE));
    }
    GLenum ownFormat = 0;
    GLenum ownType = 0;
    // ARGB32 keeps 0 for both, matches no driver format and so goes through the conversion below.
    if (format != kTexFormatARGB32)
    {
        const FormatDescGLES& own = gl.tables.FormatDescForTexture(format, false);
        ownFormat = own.format;
        ownType = own.type;
    }

    if (image.GetImageData() != nullptr)
    {
        // Rows are stepped by the image's stride, padding included: with 1024-byte rows and 4
        // bytes per pixel, offset (3, 2) starts at byte 2 * 1024 + 3 * 4 = 2060.
        uint8_t* destination = image.GetImageData() + intptr_t(image.GetRowBytes()) * destinationY
            + intptr_t(destinationX) * layout.bytesPerPixel;
        const bool noExpected = layout.expected == 0
            && readFormat != GL_ALPHA && readFormat != GL_RGB && readFormat != GL_RGBA
            && readFormat != GL_UNSIGNED_SHORT_5_6_5;
        // The first alternative wants matching format and type and the image's full width, because
        // glReadPixels is given no row stride here. The other two let GL convert between half and
        // full floats while reading.
        const bool direct = (ownType == readType && ownFormat == readFormat && width == image.GetWidth()
                                && (readFormat == layout.expected || noExpected))
            || (format == kTexFormatRGBAFloat && IsHalfTypeGLES(readType))
            || (format == kTexFormatRGBAHalf && !IsApiLevelES(gl.ApiLevel()) && readType == GL_FLOAT);
        if (direct)
            gl.gl.glReadPixels(x, y, width, height, ownFormat, ownType, destination);
        else
        {
            // Float pixels are kept through the intermediate copy only if the driver reads float
            // or half and the image stores it. A 10x10 rectangle then takes 1600 bytes, otherwise
            // 400.
            const bool floatRead = (readType == GL_FLOAT || IsHalfTypeGLES(readType)) && floatImage;
            const TextureFormat bufferFormat = floatRead ? kTexFormatRGBAFloat : kTexFormatRGBA32;
            const int pixelBytes = floatRead ? 16 : 4;
            dynamic_array<uint8_t> pixels(size_t(width) * size_t(height) * size_t(pixelBytes), kMemTempAlloc);
            gl.gl.glReadPixels(x, y, width, height, GL_RGBA, floatRead ? GL_FLOAT : GL_UNSIGNED_BYTE, pixels.data());
            ImageReference read(width, height, width * pixelBytes, bufferFormat, pixels.data());
            // Starts at the rectangle's first pixel but keeps the full image's stride, so
            // BlitImage leaves the pixels beside the rectangle alone.
            ImageReference target(width, height, image.GetRowBytes(), format, destination);
            target.BlitImage(read, kBlitModeCopy);
        }
    }
    ReleaseTemporarySurface(context, previousDraw, temporary);
    // Needed even after the release above, which does nothing when the device's kept surface was
    // used or no resolve took place.
    gl.BindFramebuffer(0, previousDraw);
    gl.BindFramebuffer(1, previousRead);
    return true;
}

// Clears the caller's pointer as well, so a second call does nothing and ResolveToKeptSurface
// finds an empty slot to fill.
void ReleaseReadbackResolveGLES(const DeviceContextGLES& context, RenderSurfaceGLES*& surface)
{
    if (surface == nullptr)
        return;
    RenderSurfaceBase* base = surface;
    context.device->DestroyRenderSurface(base, 0);
    surface = nullptr;
}


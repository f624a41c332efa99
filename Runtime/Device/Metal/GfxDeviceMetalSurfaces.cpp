/*
 * Creates, registers, copies and frees the textures behind render surfaces, and moves rendered
 * pixels to memory or to another texture. Colour and depth creation build the main texture first
 * and reuse its descriptor for a second one: the resolve target of a multisampled colour surface,
 * or the stencil of a depth surface. Reading pixels goes through ReadSurfaceRect, which ends the
 * open encoder and commits the shared command buffer. Its callers then have to make a new command
 * buffer, set the pass state to Pending and invalidate the cached state before drawing goes on.
 */
#include "Runtime/CoreServices/Memory/LabelledNew.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Metal/GfxDeviceMetal.h"
#include "Runtime/Device/Metal/MetalHostHooks.h"
#include "Runtime/Device/Metal/MetalTextureFormats.h"
#include "Runtime/Image/ImageReference.h"
#include "Runtime/Image/TextureFormat.h"

#include <algorithm>

namespace
{
// The descriptor of a surface's main texture; the texture is registered under the surface's id.
mtl::TextureDescriptor MakeMainTexture(mtl::Device& device, RenderSurfaceMetal& surface, uint64_t pixelFormat)
{
    mtl::TextureDescriptor desc;
    desc.textureType = surface.dimension == 4 ? mtl::kTextureTypeCube
        : surface.samples < 2                 ? mtl::kTextureType2D
                                              : mtl::kTextureType2DMultisample;
    desc.width = surface.width;
    desc.height = surface.height;
    desc.depth = 1;
    desc.pixelFormat = pixelFormat;
    desc.arrayLength = 1;
    desc.mipmapLevelCount
        = (surface.flags & kSurfaceMipMapped) != 0 ? CalculateMipCount(surface.width, surface.height, 1) : 1;
    // Limits the count to the range 1 to 4: 0 becomes 1 and 8 becomes 4.
    desc.sampleCount = std::min(std::max(surface.samples, 1), 4);
    surface.texture = device.newTextureWithDescriptor(desc);
    if (surface.textureID != 0 && surface.texture != nullptr)
        SetTextureForId(surface.textureID, surface.texture);
    return desc;
}

// Where the next pass continues: with what was drawn, never discarding it.
void KeepTargetContents()
{
    // Both the surfaces and the setup's own copies of the load actions are changed, so neither can
    // bring a clear back when the interrupted pass is reopened.
    MetalGlobalState& state = GetMetalState();
    if (state.setup.color[0] != nullptr)
        state.setup.color[0]->loadAction = kSurfaceLoadKeep;
    if (state.setup.depthSurface != nullptr)
        state.setup.depthSurface->loadAction = kSurfaceLoadKeep;
    state.setup.colorLoadAction[0] = kSurfaceLoadKeep;
    state.setup.depthLoadAction = kSurfaceLoadKeep;
}

void EndEncoder()
{
    MetalGlobalState& state = GetMetalState();
    // A null encoder means that no pass is open, so a second call does nothing. Metal needs an
    // encoder ended before its command buffer is committed.
    if (state.encoder != nullptr)
    {
        state.encoder->endEncoding();
        state.encoder.reset();
    }
}

void NewCommandBuffer()
{
    MetalGlobalState& state = GetMetalState();
    // A committed Metal command buffer takes no more work, so this has to follow a commit. Without
    // a queue the pointer becomes null.
    state.commandBuffer = state.queue != nullptr ? state.queue->commandBuffer() : nullptr;
}

void FlipAndBlitInto(ImageReference& destination, MetalReadback& read)
{
    // The flip happens in place and changes the readback itself, so a second call with the same
    // readback would turn it over again.
    read.image.FlipImageY();
    destination.BlitImage(read.image, kBlitModeCopy);
}
} // namespace

// Copies a rectangle to memory, with y counted from the bottom, and waits for the GPU; the rows
// come back top row first. A failed read returns an empty result, but the encoder is ended all the
// same and the command buffer may be committed, so callers must restore the frame state in either
// case.
MetalReadback ReadSurfaceRect(RenderSurfaceBase* surface, int x, int y, int width, int height)
{
    MetalReadback result;
    MetalGlobalState& state = GetMetalState();
    KeepTargetContents();
    EndEncoder();
    RenderSurfaceMetal* metal = AsMetalSurface(surface);
    if (metal == nullptr)
        return result;
    // The second texture of a multisampled colour surface holds the resolved pixels, one sample
    // each. The multisampled texture itself can't be read by the CPU.
    const mtl::TextureRef& texture = metal->secondTexture != nullptr ? metal->secondTexture : metal->texture;
    // getBytes reads at once and isn't queued with the GPU work, so the drawing has to be finished
    // first.
    if (state.commandBuffer != nullptr)
    {
        state.commandBuffer->commit();
        state.commandBuffer->waitUntilCompleted();
    }
    // Rows are counted from the top in Metal, from the bottom here.
    const int top = metal->height - y - height;
    // With a surface 100 high, y 10 and height 20 give top 70, so rows 70 to 89 are read. A
    // rectangle that leaves the texture is refused as a whole, not clipped.
    if (texture == nullptr || width < 1 || height < 1 || x < 0 || top < 0 || x + width > texture->width()
        || top + height > texture->height())
        return result;
    const int format = MetalReadbackTextureFormat(texture->pixelFormat());
    const int rowBytes = GetRowBytes(width, format);
    result.pixels.resize(size_t(rowBytes) * size_t(height));
    texture->getBytes(result.pixels.data(), size_t(rowBytes), mtl::Region {x, top, 0, width, height, 1}, 0);
    // The image is a view into pixels, so it must not outlive that vector or see it resized. This
    // is why the resize comes first.
    result.image = ImageReference(width, height, rowBytes, format, result.pixels.data());
    return result;
}

bool GfxDeviceMetal::CreateColorSurfacePlatform(RenderSurfaceBase* surface, int format)
{
    if (surface == nullptr)
        return false;
    RenderSurfaceMetal& metal = *AsMetalSurface(surface);
    if ((metal.flags & kSurfaceNoStorage) != 0)
        return true; // the host supplies its textures, or it stands for the drawable
    const uint64_t pixelFormat = MetalRenderTexturePixelFormat(format, (metal.flags & kSurfaceSRGB) != 0);
    mtl::TextureDescriptor desc = MakeMainTexture(Device(), metal, pixelFormat);
    metal.secondTexture.reset();
    if (metal.samples > 1)
    {
        desc.sampleCount = 1;
        desc.textureType = mtl::kTextureType2D;
        metal.secondTexture = Device().newTextureWithDescriptor(desc);
    }
    return true;
}

bool GfxDeviceMetal::CreateDepthSurfacePlatform(RenderSurfaceBase* surface, int depthFormat)
{
    if (surface == nullptr)
        return false;
    RenderSurfaceMetal& metal = *AsMetalSurface(surface);
    if ((metal.flags & kSurfaceNoStorage) != 0)
        return true;
    const uint64_t pixelFormat = depthFormat == 0 ? mtl::kPixelFormatInvalid : mtl::kPixelFormatDepth32Float;
    mtl::TextureDescriptor desc = MakeMainTexture(Device(), metal, pixelFormat);
    metal.secondTexture.reset();
    // Format 2 asks for stencil as well. It gets a texture of its own, with the size and sample
    // count of the depth texture because the descriptor is reused.
    if (depthFormat == 2)
    {
        desc.pixelFormat = mtl::kPixelFormatStencil8;
        metal.secondTexture = Device().newTextureWithDescriptor(desc);
    }
    return true;
}

void GfxDeviceMetal::DestroyRenderSurfacePlatform(RenderSurfaceBase* surface, int)
{
    if (surface == nullptr)
        return;
    // The table entry and the surface each hold a reference, so both have to let go before the
    // texture can be released. The surface object itself stays until DeallocRenderSurface.
    if (surface->textureID != 0)
        DeleteTexture(surface->textureID);
    AsMetalSurface(surface)->texture.reset();
    AsMetalSurface(surface)->secondTexture.reset();
}

RenderSurfaceBase* GfxDeviceMetal::AllocRenderSurface(bool color)
{
    RenderSurfaceMetal* surface = NewLabelled<RenderSurfaceMetal>(kMemGfxDevice);
    surface->depth = 1;
    surface->isColor = color;
    return surface;
}

void GfxDeviceMetal::DeallocRenderSurface(RenderSurfaceBase* surface)
{
    DeleteLabelled(AsMetalSurface(surface), kMemGfxDevice);
}

void GfxDeviceMetal::CopyRenderSurfaceDesc(RenderSurfaceBase* destination, const RenderSurfaceBase* source)
{
    if (destination == nullptr || source == nullptr || destination == source)
        return;
    *destination = *source;
    // The assignment above goes through the base type and copies just the base fields, the texture
    // id among them. The texture references are added here, and both surfaces then share the same
    // textures.
    const RenderSurfaceMetal* from = static_cast<const RenderSurfaceMetal*>(source);
    AsMetalSurface(destination)->texture = from->texture;
    AsMetalSurface(destination)->secondTexture = from->secondTexture;
}

void GfxDeviceMetal::ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    // Metal resolved the pixels at the end of the pass: the destination takes that texture.
    if (source == nullptr || destination == nullptr)
        return;
    RenderSurfaceMetal& to = *AsMetalSurface(destination);
    to.texture = AsMetalSurface(source)->secondTexture;
    if (to.textureID != 0 && to.texture != nullptr)
        SetTextureForId(to.textureID, to.texture);
}

void GfxDeviceMetal::SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name)
{
    if (surface == nullptr || (surface->flags & kSurfaceNoStorage) != 0)
        return;
    const char* text = name != nullptr ? name : "";
    RenderSurfaceMetal& metal = *AsMetalSurface(surface);
    if (metal.texture != nullptr)
        metal.texture->label = text;
    if (metal.secondTexture != nullptr)
        metal.secondTexture->label = text;
}

// Reads the default colour surface into rgba32, bottom row first, with width * 4 bytes a row: 2560
// for 640 pixels. If the read fails, the buffer is left as it was.
bool GfxDeviceMetal::CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba32)
{
    MetalGlobalState& state = GetMetalState();
    MetalReadback read = ReadSurfaceRect(&state.defaultColor, x, y, width, height);
    if (rgba32 != nullptr && read.image.GetImageData() != nullptr)
    {
        ImageReference destination(width, height, width * 4, kTexFormatRGBA32, rgba32);
        FlipAndBlitInto(destination, read);
    }
    NewCommandBuffer();
    // The encoder was ended: whatever follows opens a pass of its own.
    state.passState = RenderPassState::Pending;
    InvalidateState();
    return true;
}

bool GfxDeviceMetal::ReadbackImage(
    ImageReference& image, int x, int y, int width, int height, int destinationX, int destinationY)
{
    MetalGlobalState& state = GetMetalState();
    KeepTargetContents();
    MetalReadback read = ReadSurfaceRect(state.setup.color[0], x, y, width, height);
    const bool fits = destinationX >= 0 && destinationY >= 0 && destinationX + width <= image.GetWidth()
        && destinationY + height <= image.GetHeight();
    if (read.image.GetImageData() != nullptr && image.GetImageData() != nullptr && fits)
    {
        // The size of a one-row image destinationX pixels wide is the byte offset into the row: 10
        // pixels of a 4-byte format give 40. The view keeps the whole image's row bytes, so each
        // row lands under the one before it.
        uint8_t* start = image.GetRowPtr(destinationY) + CalculateImageSize(destinationX, 1, image.GetFormat());
        ImageReference destination(width, height, image.GetRowBytes(), image.GetFormat(), start);
        FlipAndBlitInto(destination, read);
    }
    state.passState = RenderPassState::Pending;
    NewCommandBuffer();
    InvalidateState();
    return true;
}

void GfxDeviceMetal::GrabIntoRenderTexture(
    RenderSurfaceBase* color, RenderSurfaceBase*, int x, int y, int width, int height)
{
    MetalGlobalState& state = GetMetalState();
    RenderSurfaceMetal* active = AsMetalSurface(state.setup.color[0]);
    // Works only while a pass is open; otherwise nothing is copied and no state changes.
    if (state.encoder == nullptr || color == nullptr || active == nullptr)
        return;
    const mtl::TextureRef source = active->secondTexture != nullptr ? active->secondTexture : active->texture;
    const mtl::TextureRef destination = AsMetalSurface(color)->texture;
    KeepTargetContents();
    // A Metal blit copies bits without converting them, so this route needs equal pixel formats.
    if (source != nullptr && destination != nullptr && source->pixelFormat() == destination->pixelFormat())
    {
        // A copy on the GPU, in order with the rest of the frame: nothing waits.
        EndEncoder();
        if (state.commandBuffer != nullptr)
        {
            mtl::BlitEncoderRef blit = state.commandBuffer->blitCommandEncoder();
            blit->copyFromTexture(source, 0, 0, x, y, 0, width, height, 1, destination, 0, 0, 0, 0, 0);
            blit->endEncoding();
        }
    }
    else
    {
        MetalReadback read = ReadSurfaceRect(active, x, y, width, height);
        if (read.image.GetImageData() != nullptr && destination != nullptr)
        {
            const int rowBytes = GetRowBytes(width, kTexFormatRGBAHalf);
            std::vector<uint8_t> converted(size_t(rowBytes) * size_t(height));
            ImageReference half(width, height, rowBytes, kTexFormatRGBAHalf, converted.data());
            half.BlitImage(read.image, kBlitModeCopy);
            destination->replaceRegion(mtl::Region {0, 0, 0, width, height, 1}, 0, 0, converted.data(),
                size_t(rowBytes), size_t(rowBytes) * size_t(height));
        }
        // Only this branch has committed the command buffer. The blit above is recorded in the
        // current one, and replacing that would lose the drawing recorded so far.
        NewCommandBuffer();
    }
    state.passState = RenderPassState::Pending;
    InvalidateState();
}

RenderSurfaceBase* MetalCreateBackBufferSurface(bool isColor, const MetalSurfaceSize& size)
{
    GfxDevice* device = GetRealGfxDeviceNoCheck();
    if (device == nullptr)
        return nullptr;
    return MetalInitSurface(device->AllocRenderSurface(isColor), isColor, 2, 0, kSurfaceNoStorage, size);
}

RenderSurfaceBase* MetalInitSurface(RenderSurfaceBase* surface, bool isColor, int dimension, int32_t textureID,
    uint32_t flags, const MetalSurfaceSize& size)
{
    if (surface == nullptr)
    {
        GfxDevice* device = GetRealGfxDeviceNoCheck();
        if (device == nullptr)
            return nullptr;
        surface = device->AllocRenderSurface(isColor);
    }
    RenderSurfaceBase& head = *surface;
    if ((flags & kSurfaceNoStorage) != 0)
    {
        // Clears the base fields of a reused surface, then sets the few that matter. The
        // dimension, id, other flags, depth and sample count passed in are ignored here.
        head = RenderSurfaceBase {};
        head.samples = 1;
        head.dimension = 2;
        head.flags = kSurfaceNoStorage;
        head.isColor = isColor;
        head.width = size.width;
        head.height = size.height;
        head.isBackBuffer = size.backBuffer;
        return surface;
    }
    head.textureID = textureID;
    head.flags = flags;
    head.dimension = dimension;
    head.width = size.width;
    head.height = size.height;
    head.depth = size.depth;
    head.isBackBuffer = size.backBuffer;
    head.samples = std::clamp(size.samples, 1, 4);
    return surface;
}

// Puts a texture under the surface's id, or under a new id if it has none. A new id isn't written
// to the surface, so the caller must keep the returned one. A null texture gets no new id, but it
// does replace the texture of an existing id.
int32_t MetalSetSurfaceTexture(RenderSurfaceBase* surface, const mtl::TextureRef& texture)
{
    int32_t id = surface != nullptr ? surface->textureID : 0;
    GfxDevice* device = GetRealGfxDeviceNoCheck();
    if (texture != nullptr && id == 0 && device != nullptr)
        id = device->CreateTextureID();
    if (id != 0)
        SetTextureForId(id, texture);
    return id;
}

void MetalSetBackBufferSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (GfxDevice* device = GetRealGfxDeviceNoCheck())
        device->SetBackBufferColorDepthSurface(color, depth);
}

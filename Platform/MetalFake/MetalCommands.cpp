/*
 * Records what a renderer encodes so that it can be inspected afterwards. A queue keeps the
 * command buffers it makes, a buffer keeps its encoders, and each render encoder call passes
 * through Record into one ordered list. Draws produce no pixels, but blit copies move texels at
 * once, and commit runs the completed handlers before it returns.
 */
#include "Platform/MetalFake/MetalCommands.h"

#include <algorithm>

namespace mtl
{
// Appends one call. The object is kept as a bare address, good for telling which object was meant;
// it does not keep that object alive.
void RenderCommandEncoder::Record(const char* name, std::vector<double> values, const void* object)
{
    calls.push_back(EncodedCall {name, std::move(values), object});
}

void RenderCommandEncoder::setViewport(double x, double y, double width, double height, double znear, double zfar)
{
    Record("setViewport", {x, y, width, height, znear, zfar});
}

void RenderCommandEncoder::setScissorRect(int x, int y, int width, int height)
{
    // Integers are cast because a braced list of doubles refuses narrowing conversions.
    Record("setScissorRect", {double(x), double(y), double(width), double(height)});
}

void RenderCommandEncoder::setRenderPipelineState(const PipelineStateRef& state)
{
    Record("setRenderPipelineState", {}, state.get());
}

void RenderCommandEncoder::setDepthStencilState(const DepthStencilStateRef& state)
{
    Record("setDepthStencilState", {}, state.get());
}

void RenderCommandEncoder::setStencilReferenceValue(uint32_t value)
{
    Record("setStencilReferenceValue", {double(value)});
}

void RenderCommandEncoder::setCullMode(int mode)
{
    Record("setCullMode", {double(mode)});
}

void RenderCommandEncoder::setFrontFacingWinding(int winding)
{
    Record("setFrontFacingWinding", {double(winding)});
}

void RenderCommandEncoder::setDepthBias(float bias, float slopeScale, float clamp)
{
    // Floats widen without a cast but keep their float value: 0.1f is recorded as about
    // 0.100000001, so compare with the float, not with 0.1.
    Record("setDepthBias", {bias, slopeScale, clamp});
}

void RenderCommandEncoder::setTriangleFillMode(int mode)
{
    Record("setTriangleFillMode", {double(mode)});
}

void RenderCommandEncoder::setVertexBuffer(const BufferRef& buffer, size_t offset, int index)
{
    // The recorded call has only the address; this shared reference is what keeps the buffer's
    // contents readable later. Binding the same buffer twice adds it twice.
    boundBuffers.push_back(buffer);
    Record("setVertexBuffer", {double(offset), double(index)}, buffer.get());
}

void RenderCommandEncoder::setFragmentBuffer(const BufferRef& buffer, size_t offset, int index)
{
    boundBuffers.push_back(buffer);
    Record("setFragmentBuffer", {double(offset), double(index)}, buffer.get());
}

void RenderCommandEncoder::setVertexTexture(const TextureRef& texture, int index)
{
    boundTextures.push_back(texture);
    Record("setVertexTexture", {double(index)}, texture.get());
}

void RenderCommandEncoder::setFragmentTexture(const TextureRef& texture, int index)
{
    boundTextures.push_back(texture);
    Record("setFragmentTexture", {double(index)}, texture.get());
}

void RenderCommandEncoder::setVertexSamplerState(const SamplerStateRef& sampler, int index)
{
    Record("setVertexSamplerState", {double(index)}, sampler.get());
}

void RenderCommandEncoder::setFragmentSamplerState(const SamplerStateRef& sampler, int index)
{
    Record("setFragmentSamplerState", {double(index)}, sampler.get());
}

void RenderCommandEncoder::drawPrimitives(int primitive, size_t vertexStart, size_t vertexCount)
{
    Record("drawPrimitives", {double(primitive), double(vertexStart), double(vertexCount)});
}

void RenderCommandEncoder::drawIndexedPrimitives(
    int primitive, size_t indexCount, int indexType, const BufferRef& indexBuffer, size_t indexBufferOffset)
{
    // The index buffer arrives with the draw instead of a bind call, so it is kept alive here.
    boundBuffers.push_back(indexBuffer);
    Record("drawIndexedPrimitives",
        {double(primitive), double(indexCount), double(indexType), double(indexBufferOffset)}, indexBuffer.get());
}

void RenderCommandEncoder::endEncoding()
{
    // The flag tells that encoding ended, the recorded call where in the order it did.
    ended = true;
    Record("endEncoding", {});
}

// Returns copies, so the result stays valid while more calls are recorded. The match is exact and
// case-sensitive, and an unknown name gives an empty list.
std::vector<EncodedCall> RenderCommandEncoder::CallsNamed(const std::string& name) const
{
    std::vector<EncodedCall> found;
    for (const EncodedCall& call : calls)
    {
        if (call.name == name)
            found.push_back(call);
    }
    return found;
}

int RenderCommandEncoder::Count(const std::string& name) const
{
    return int(CallsNamed(name).size());
}

void BlitCommandEncoder::generateMipmapsForTexture(const TextureRef& texture)
{
    // Notes the request only; no mip level is filled.
    mipmapped.push_back(texture.get());
}

void BlitCommandEncoder::copyFromTexture(const TextureRef& source, int sourceSlice, int sourceLevel, int originX,
    int originY, int originZ, int width, int height, int depth, const TextureRef& destination, int destinationSlice,
    int destinationLevel, int destinationX, int destinationY, int destinationZ)
{
    // Recorded before any check, so a request that moves no texels still shows up in the list.
    copies.push_back(Copy {
        source, destination, Region {originX, originY, originZ, width, height, depth}, destinationX, destinationY});
    // Texels are moved as raw bytes, without conversion, so both textures must have the same
    // format.
    if (source == nullptr || destination == nullptr || source->pixelFormat() != destination->pixelFormat())
        return;
    // Sizes a tightly packed staging buffer: at 4 bytes per texel, a 4 by 2 region has rows of 16
    // bytes and 32 bytes in all. A zero width or a height of zero or less leaves it empty, and the
    // copy stops below.
    const size_t row = size_t(width) * size_t(BytesPerPixelOf(source->pixelFormat()));
    std::vector<uint8_t> texels(row * size_t(std::max(height, 0)));
    if (texels.empty() || sourceSlice != 0 || destinationSlice != 0 || destinationZ != 0)
        return;
    source->getBytes(texels.data(), row, Region {originX, originY, 0, width, height, 1}, sourceLevel);
    --source->reads; // a GPU copy, not a read-back
    destination->replaceRegion(
        Region {destinationX, destinationY, 0, width, height, 1}, destinationLevel, 0, texels.data(), row, 0);
    // Takes back the entry that replaceRegion leaves in the list, so this copy does not count as
    // an upload by the caller.
    destination->replaces.pop_back();
}

RenderEncoderRef CommandBuffer::renderCommandEncoderWithDescriptor(const RenderPassDescriptor& descriptor)
{
    // The buffer and the caller share the encoder, so its calls can still be read after the caller
    // lets go.
    renderEncoders.push_back(std::make_shared<RenderCommandEncoder>(descriptor));
    return renderEncoders.back();
}

BlitEncoderRef CommandBuffer::blitCommandEncoder()
{
    blitEncoders.push_back(std::make_shared<BlitCommandEncoder>());
    return blitEncoders.back();
}

void CommandBuffer::addCompletedHandler(std::function<void()> handler)
{
    m_CompletedHandlers.push_back(std::move(handler));
}

void CommandBuffer::commit()
{
    // Set before the handlers run, so a handler already sees the buffer as committed.
    committed = true;
    std::vector<std::function<void()>> handlers;
    // Empties the member before calling out. A handler may then add another without disturbing
    // this loop, and a second commit does not run the same handlers again.
    handlers.swap(m_CompletedHandlers);
    for (const std::function<void()>& handler : handlers)
        handler();
}

CommandBufferRef CommandQueue::commandBuffer()
{
    // The queue holds on to each buffer for its own lifetime, so the list grows with every call.
    made.push_back(std::make_shared<CommandBuffer>());
    return made.back();
}
} // namespace mtl

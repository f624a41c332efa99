#pragma once

#include "Platform/MetalFake/MetalObjects.h"

#include <functional>
#include <string>
#include <vector>

// Command recording: every encoder call is kept in order, with its numbers and its object.
namespace mtl
{
struct EncodedCall
{
    std::string name;
    std::vector<double> values;
    const void* object = nullptr;
};

class RenderCommandEncoder
{
public:
    explicit RenderCommandEncoder(const RenderPassDescriptor& descriptor)
        : pass(descriptor)
    {
    }

    void setViewport(double x, double y, double width, double height, double znear, double zfar);
    void setScissorRect(int x, int y, int width, int height);
    void setRenderPipelineState(const PipelineStateRef& state);
    void setDepthStencilState(const DepthStencilStateRef& state);
    void setStencilReferenceValue(uint32_t value);
    void setCullMode(int mode);
    void setFrontFacingWinding(int winding);
    void setDepthBias(float bias, float slopeScale, float clamp);
    void setTriangleFillMode(int mode);
    void setVertexBuffer(const BufferRef& buffer, size_t offset, int index);
    void setFragmentBuffer(const BufferRef& buffer, size_t offset, int index);
    void setVertexTexture(const TextureRef& texture, int index);
    void setFragmentTexture(const TextureRef& texture, int index);
    void setVertexSamplerState(const SamplerStateRef& sampler, int index);
    void setFragmentSamplerState(const SamplerStateRef& sampler, int index);
    void drawPrimitives(int primitive, size_t vertexStart, size_t vertexCount);
    void drawIndexedPrimitives(
        int primitive, size_t indexCount, int indexType, const BufferRef& indexBuffer, size_t indexBufferOffset);
    void endEncoding();

    // The calls named `name`, in order.
    std::vector<EncodedCall> CallsNamed(const std::string& name) const;
    int Count(const std::string& name) const;

    RenderPassDescriptor pass;
    std::vector<EncodedCall> calls;
    bool ended = false;
    // What was bound at each call: kept alive so tests can read buffer contents after the frame.
    std::vector<BufferRef> boundBuffers;
    std::vector<TextureRef> boundTextures;

private:
    void Record(const char* name, std::vector<double> values, const void* object = nullptr);
};

class BlitCommandEncoder
{
public:
    struct Copy
    {
        TextureRef source;
        TextureRef destination;
        Region sourceRegion;
        int destinationX = 0;
        int destinationY = 0;
    };

    void generateMipmapsForTexture(const TextureRef& texture);
    // Copies texels of level 0, slice 0 (the back end copies nothing else) at once.
    void copyFromTexture(const TextureRef& source, int sourceSlice, int sourceLevel, int originX, int originY,
        int originZ, int width, int height, int depth, const TextureRef& destination, int destinationSlice,
        int destinationLevel, int destinationX, int destinationY, int destinationZ);
    void endEncoding() { ended = true; }

    std::vector<const Texture*> mipmapped;
    std::vector<Copy> copies;
    bool ended = false;
};

// Commits run the completed handlers at once: this stand-in's GPU finishes on commit.
class CommandBuffer
{
public:
    RenderEncoderRef renderCommandEncoderWithDescriptor(const RenderPassDescriptor& descriptor);
    BlitEncoderRef blitCommandEncoder();
    void addCompletedHandler(std::function<void()> handler);
    // Recorded in order; the drawable is shown when the buffer completes.
    void presentDrawable(const DrawableRef& drawable) { presented.push_back(drawable); }
    void commit();
    void waitUntilCompleted() { ++waits; }

    std::vector<RenderEncoderRef> renderEncoders;
    std::vector<BlitEncoderRef> blitEncoders;
    std::vector<DrawableRef> presented;
    bool committed = false;
    int waits = 0;

private:
    std::vector<std::function<void()>> m_CompletedHandlers;
};

class CommandQueue
{
public:
    CommandBufferRef commandBuffer();

    std::vector<CommandBufferRef> made;
};
} // namespace mtl

/*
 * Turns an engine vertex layout into GL attribute state for a draw. The cache builds declarations
 * that keep their own copy of the layout. BindVertexAttributes walks the slots of a binding, finds
 * each slot's channel in the declaration, picks the stream or default buffer behind it and points
 * one attribute location there. Locations above 0 that received nothing are disabled at the end,
 * so arrays from an earlier draw do not stay on.
 */
#include "Runtime/Device/GLES/VertexDeclarationGLES.h"

#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GLES/DataBufferGLES.h"
#include "Runtime/Device/GLES/DrawBufferGLES.h"
#include "Runtime/Device/GLES/GLInterfaceGLES.h"
#include "Runtime/Device/GLES/GraphicsCapsGLES.h"

#include <new>

VertexDeclaration* VertexDeclarationCacheGLES::CreateVertexDeclaration(const VertexChannelsLayout& layout)
{
    // The object is built in place in labelled memory, so DestroyVertexDeclaration has to run the
    // destructor itself and then free under the same label.
    void* memory = AllocateForNew(sizeof(VertexDeclarationGLES), kMemGfxDevice, 16, __FILE__, __LINE__);
    return new (memory) VertexDeclarationGLES(layout);
}

void VertexDeclarationCacheGLES::DestroyVertexDeclaration(VertexDeclaration* declaration)
{
    declaration->~VertexDeclaration();
    FreeLabeled(declaration, kMemGfxDevice);
}

namespace
{
constexpr int kPackedColorFormatGLES = 2;
constexpr int kIntegerFormatGLES = 4;

// Attribute location of a vertex input slot; -1 for the unspecified texture coordinate.
int SlotAttributeLocationGLES(int slot, bool& normalized)
{
    // Slots from 12 up reuse the low locations: slot 12 gives 0 and slot 13 gives 1. Past the gap
    // at slot 3 the numbers move down by one, so slot 4 gives 3.
    normalized = slot == 1 || slot >= 12;
    if (slot <= 2)
        return slot;
    if (slot == 3)
        return -1;
    if (slot <= 11)
        return slot - 1;
    return slot - 12;
}

GLuint DefaultStreamBufferGLES(GfxDevice* device, int channel, int vertexCount, uint32_t& stride)
{
    // The 0 returned here, or for a missing buffer, makes the caller skip the channel.
    if (device == nullptr)
        return 0;
    int defaultStride = 0;
    VertexBuffer* buffer = device->GetDefaultVertexBuffer(channel == 1 || channel == 7 ? 1 : 0, vertexCount, defaultStride);
    stride = uint32_t(defaultStride);
    const DataBufferGLES* data = buffer != nullptr ? static_cast<VertexBufferGLES*>(buffer)->GetDataBuffer() : nullptr;
    return data != nullptr ? data->GetName() : 0;
}
} // namespace

void BindVertexAttributes(GLInterfaceGLES& gl, GfxDevice* device, const VertexChannelBinding& binding,
    const VertexDeclarationGLES& declaration, const VertexStreamGLES* streams, int firstVertex, int streamCount,
    int defaultVertexCount)
{
    const int maxAttributes = GetGraphicsCaps().gl.maxVertexAttributes;
    uint32_t used = 0;
    for (int slot = 0; slot < VertexChannelBinding::kSlotCount && (binding.targetMask >> slot) != 0; ++slot)
    {
        if ((binding.targetMask & (1u << slot)) == 0)
            continue;
        const int channel = binding.channelPerSlot[slot];
        if (channel < 0 || channel >= kShaderChannelCount)
            continue;
        const ChannelInfo& info = declaration.channels.channels[channel];
        if (info.dimension == 0 || info.format >= 5)
            continue;
        // A larger stream index would read past the end of the streams array.
        if (info.stream > streamCount || (info.stream == streamCount && defaultVertexCount == 0))
            continue;
        GLuint buffer = 0;
        uint32_t stride = 0;
        if (info.stream == streamCount)
            buffer = DefaultStreamBufferGLES(device, channel, defaultVertexCount, stride);
        else
        {
            buffer = streams[info.stream].buffer;
            stride = streams[info.stream].stride;
        }
        if (buffer == 0)
            continue;
        // Packed color has four components whatever dimension the channel declares.
        const int components = info.format == kPackedColorFormatGLES ? 4 : info.dimension;
        bool normalized = false;
        const int location = SlotAttributeLocationGLES(slot, normalized);
        if (location < 0)
        {
            PrintToConsole("Warning: unspecified texcoord bound\n");
            continue;
        }
        if (location >= maxAttributes)
        {
            PrintToConsole("Warning: Exceeds maximum vertex attributes.\n");
            continue;
        }
        // The integer format takes precedence over the slot's normalized flag.
        const int kind = info.format == kIntegerFormatGLES ? 2 : (normalized ? 1 : 0);
        // The first vertex is folded into the offset: offset 12, first vertex 100 and stride 32
        // give 3212. Widening before the multiplication keeps the product from wrapping at 32
        // bits.
        gl.SetVertexAttribute(location, buffer, kind, components, info.format, stride,
            uint64_t(info.offset) + uint64_t(firstVertex) * stride);
        used |= 1u << location;
    }
    // A slot skipped above leaves its bit clear, so its location is disabled too unless another
    // slot set it. Location 0 is never disabled here.
    for (int location = 1; location < maxAttributes; ++location)
        if ((used & (1u << location)) == 0)
            gl.DisableVertexAttribute(location);
}

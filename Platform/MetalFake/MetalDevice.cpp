/*
 * Hands out buffers, textures, libraries and state objects as shared pointers to plain memory,
 * with null as the answer to a refused request. Counters go up just before an object is built, so
 * refusals stay out of them, while the pipeline and depth-stencil descriptors are recorded on
 * entry. Compile and pipeline errors share the one m_LastError: an error pointer given to a caller
 * stays valid as long as the device lives, but its text changes with the next error.
 */
#include "Platform/MetalFake/MetalDevice.h"

#include <algorithm>
#include <cstring>

namespace mtl
{
Device::Device(std::string deviceName)
    : m_Name(std::move(deviceName))
{
}

bool Device::supportsTextureSampleCount(int count) const
{
    return std::find(supportedSampleCounts.begin(), supportedSampleCounts.end(), count) != supportedSampleCounts.end();
}

CommandQueueRef Device::newCommandQueue()
{
    return std::make_shared<CommandQueue>();
}

BufferRef Device::newBufferWithLength(size_t length, uint32_t options)
{
    ++buffersMade;
    return std::make_shared<Buffer>(length, options);
}

BufferRef Device::newBufferWithBytes(const void* bytes, size_t length, uint32_t options)
{
    // The call counts the buffer, so buffersMade must not go up here as well.
    BufferRef buffer = newBufferWithLength(length, options);
    // memcpy needs valid pointers even for zero bytes, and both the source and an empty buffer's
    // contents may be null.
    if (length != 0)
        std::memcpy(buffer->contents(), bytes, length);
    return buffer;
}

TextureRef Device::newTextureWithDescriptor(const TextureDescriptor& descriptor)
{
    if (failTextures || descriptor.pixelFormat == kPixelFormatInvalid || descriptor.width < 1 || descriptor.height < 1)
        return nullptr;
    ++texturesMade;
    return std::make_shared<Texture>(descriptor);
}

SamplerStateRef Device::newSamplerStateWithDescriptor(const SamplerDescriptor& descriptor)
{
    ++samplerStatesMade;
    return std::make_shared<SamplerState>(descriptor);
}

LibraryRef Device::newLibraryWithSource(const std::string& source, Error** error)
{
    // Clears a pointer left from an earlier call, so that a non-null error after this call belongs
    // to it.
    if (error != nullptr)
        *error = nullptr;
    const bool failed = source.empty() || source.find(compileErrorMarker) != std::string::npos;
    // The error marker wins: source holding both markers fails.
    const bool warned = !failed && source.find(compileWarningMarker) != std::string::npos;
    if ((failed || warned) && error != nullptr)
    {
        m_LastError.localizedDescription = failed ? "Compilation failed" : "Compilation succeeded with warnings";
        m_LastError.localizedFailureReason = failed ? "program_source: error: bad source" : "program_source: warning";
        *error = &m_LastError;
    }
    if (failed)
        return nullptr;
    return std::make_shared<Library>(source);
}

PipelineStateRef Device::newRenderPipelineStateWithDescriptor(const RenderPipelineDescriptor& descriptor, Error** error)
{
    pipelineDescriptors.push_back(descriptor);
    if (error != nullptr)
        *error = nullptr;
    const bool missingFunction = descriptor.vertexFunction == nullptr || descriptor.fragmentFunction == nullptr;
    if (failPipelineStates || missingFunction)
    {
        // Filled even when the caller passes no error pointer. A missing function takes precedence
        // over failPipelineStates in the reason.
        m_LastError.localizedDescription = "Render pipeline state creation failed";
        m_LastError.localizedFailureReason
            = missingFunction ? "a vertex and a fragment function are required" : "the device refused it";
        if (error != nullptr)
            *error = &m_LastError;
        return nullptr;
    }
    ++pipelineStatesMade;
    return std::make_shared<RenderPipelineState>(descriptor);
}

DepthStencilStateRef Device::newDepthStencilStateWithDescriptor(const DepthStencilDescriptor& descriptor)
{
    depthStencilDescriptors.push_back(descriptor);
    ++depthStencilStatesMade;
    return std::make_shared<DepthStencilState>(descriptor);
}
} // namespace mtl

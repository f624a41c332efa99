#pragma once

#include "Platform/MetalFake/MetalCommands.h"

#include <string>
#include <vector>

// The stand-in's device: it makes buffers, textures, libraries and state objects in CPU memory
// and counts what it made. A compile succeeds when the source holds text; a function exists
// when the source names it. Tests set the failure switches.
namespace mtl
{
class Device
{
public:
    explicit Device(std::string deviceName = "Stand-in GPU");

    const std::string& name() const { return m_Name; }
    // Whether the device answers supportsTextureSampleCount: at all, and what it answers.
    bool respondsToSupportsTextureSampleCount = true;
    bool supportsTextureSampleCount(int count) const;
    CommandQueueRef newCommandQueue();
    BufferRef newBufferWithLength(size_t length, uint32_t options);
    BufferRef newBufferWithBytes(const void* bytes, size_t length, uint32_t options);
    TextureRef newTextureWithDescriptor(const TextureDescriptor& descriptor);
    // Null and an error for empty source or source holding `compileErrorMarker`; a library and an
    // error (a warning) for source holding `compileWarningMarker`.
    LibraryRef newLibraryWithSource(const std::string& source, Error** error);
    PipelineStateRef newRenderPipelineStateWithDescriptor(const RenderPipelineDescriptor& descriptor, Error** error);
    DepthStencilStateRef newDepthStencilStateWithDescriptor(const DepthStencilDescriptor& descriptor);
    SamplerStateRef newSamplerStateWithDescriptor(const SamplerDescriptor& descriptor);

    std::vector<int> supportedSampleCounts = {1, 2, 4};
    std::string compileErrorMarker = "#error";
    std::string compileWarningMarker = "#warning";
    bool failPipelineStates = false;
    bool failTextures = false;

    int pipelineStatesMade = 0;
    int depthStencilStatesMade = 0;
    int buffersMade = 0;
    int texturesMade = 0;
    int samplerStatesMade = 0;
    std::vector<RenderPipelineDescriptor> pipelineDescriptors;
    std::vector<DepthStencilDescriptor> depthStencilDescriptors;

private:
    std::string m_Name;
    Error m_LastError;
};
} // namespace mtl

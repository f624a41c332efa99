#pragma once

#include "Platform/MetalFake/MetalDescriptors.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The resources and state objects of the stand-in: memory and values only, no GPU.
namespace mtl
{
// A shared buffer: its contents are ordinary memory the CPU writes and tests read.
class Buffer
{
public:
    explicit Buffer(size_t length, uint32_t options);
    void* contents() { return m_Bytes.data(); }
    size_t length() const { return m_Bytes.size(); }
    uint32_t options() const { return m_Options; }

    std::string label;

private:
    std::vector<uint8_t> m_Bytes;
    uint32_t m_Options;
};

class Texture
{
public:
    explicit Texture(const TextureDescriptor& descriptor)
        : desc(descriptor)
    {
    }
    uint64_t pixelFormat() const { return desc.pixelFormat; }
    int sampleCount() const { return desc.sampleCount; }

    TextureDescriptor desc;
    std::string label;
};

class Function
{
public:
    explicit Function(std::string functionName)
        : name(std::move(functionName))
    {
    }
    std::string name;
};

// Compiled source: it holds a function for every name the source text contains.
class Library
{
public:
    explicit Library(std::string sourceText)
        : source(std::move(sourceText))
    {
    }
    FunctionRef newFunctionWithName(const char* name) const;

    std::string source;
};

class RenderPipelineState
{
public:
    explicit RenderPipelineState(const RenderPipelineDescriptor& descriptor)
        : desc(descriptor)
    {
    }
    RenderPipelineDescriptor desc;
};

class DepthStencilState
{
public:
    explicit DepthStencilState(const DepthStencilDescriptor& descriptor)
        : desc(descriptor)
    {
    }
    DepthStencilDescriptor desc;
};

// The descriptor classes the framework bundle hands out by name; null for any other name.
struct Class
{
    const char* name;
};
const Class* ClassNamed(const char* name);
} // namespace mtl

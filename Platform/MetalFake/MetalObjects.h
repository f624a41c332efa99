#pragma once

#include "Platform/MetalFake/MetalDescriptors.h"

#include <cstddef>
#include <cstdint>
#include <memory>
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

// A texture in CPU memory: every level of every slice of an uncompressed pixel format holds its
// texels (rows tightly packed, row 0 first); block-compressed formats keep no texels. Every
// replace is recorded with the sizes it was given.
class Texture : public std::enable_shared_from_this<Texture>
{
public:
    struct Replace
    {
        Region region;
        int level = 0;
        int slice = 0;
        size_t bytesPerRow = 0;
        size_t bytesPerImage = 0;
        std::vector<uint8_t> firstBytes; // up to 64 bytes of what was given
    };

    explicit Texture(const TextureDescriptor& descriptor);
    uint64_t pixelFormat() const { return desc.pixelFormat; }
    int sampleCount() const { return desc.sampleCount; }
    int width() const { return desc.width; }
    int height() const { return desc.height; }

    void replaceRegion(
        const Region& region, int level, int slice, const void* bytes, size_t bytesPerRow, size_t bytesPerImage);
    void replaceRegion(const Region& region, int level, const void* bytes, size_t bytesPerRow)
    {
        replaceRegion(region, level, 0, bytes, bytesPerRow, 0);
    }
    void getBytes(void* bytes, size_t bytesPerRow, const Region& region, int level) const;

    // Texels of one level of one slice (empty for compressed formats or out-of-range indices).
    std::vector<uint8_t>& Level(int level, int slice = 0);
    const std::vector<uint8_t>& Level(int level, int slice = 0) const;
    int LevelWidth(int level) const;
    int LevelHeight(int level) const;

    TextureDescriptor desc;
    std::string label;
    std::vector<Replace> replaces;
    mutable int reads = 0; // getBytes calls

private:
    int SliceCount() const;
    std::vector<std::vector<uint8_t>> m_Levels; // slice-major
    std::vector<uint8_t> m_None;
};

class SamplerState
{
public:
    explicit SamplerState(const SamplerDescriptor& descriptor)
        : desc(descriptor)
    {
    }
    SamplerDescriptor desc;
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

#pragma once

#include "Platform/MetalFake/MetalDevice.h"
#include "Runtime/CoreServices/Memory/LabelledNew.h"
#include "Runtime/Device/DeviceStateDescs.h"
#include "Runtime/Device/VertexChannelBinding.h"
#include "Runtime/Device/VertexDeclaration.h"

#include <cstring>
#include <map>
#include <memory>

class GpuProgramMetal;

// A channel layout as the Metal back end keeps it; the pipeline states bake it in.
class VertexDeclarationMetal : public VertexDeclaration
{
public:
    explicit VertexDeclarationMetal(const VertexChannelsLayout& channelLayout)
        : layout(channelLayout)
    {
    }
    VertexChannelsLayout layout;
};

class VertexDeclarationCacheMetal : public VertexDeclarationCache
{
public:
    ~VertexDeclarationCacheMetal() override { Clear(); }

protected:
    VertexDeclaration* CreateVertexDeclaration(const VertexChannelsLayout& layout) override
    {
        return NewLabelled<VertexDeclarationMetal>(kMemGfxDevice, layout);
    }
    void DestroyVertexDeclaration(VertexDeclaration* declaration) override
    {
        DeleteLabelled(static_cast<VertexDeclarationMetal*>(declaration), kMemGfxDevice);
    }
};

// Everything a Metal pipeline state bakes in, compared bytewise: built zero-filled, since the
// padding takes part in the compare.
struct MetalPipelineKey
{
    const GpuProgramMetal* vertexProgram;
    const GpuProgramMetal* fragmentProgram;
    const VertexDeclarationMetal* declaration;
    const BlendStateDesc* blend;
    VertexChannelBinding channels;
    uint8_t streamStrides[4];
    uint64_t colorFormats[8];
    uint64_t depthFormat;
    uint64_t stencilFormat;
    int32_t sampleCount;
    uint8_t depthWrite;
    uint8_t stencilPresent;
    uint8_t defaultStream;
    uint8_t padding;
};
static_assert(sizeof(MetalPipelineKey) == 160, "the pipeline cache key");

struct MetalDepthStencilKey
{
    const DepthStateDesc* depth;
    const StencilStateDesc* stencil;
    uint8_t invertProjection;
    uint8_t depthPresent;
    uint8_t stencilPresent;
    uint8_t padding[5];
};
static_assert(sizeof(MetalDepthStencilKey) == 24, "the depth-stencil cache key");

template<class T> struct BytewiseLess
{
    bool operator()(const T& a, const T& b) const { return std::memcmp(&a, &b, sizeof(T)) < 0; }
};

// The four descriptor sets (each distinct descriptor stored once; its stored copy is the state
// object) and the two caches of Metal state objects, all growing until the device goes.
class MetalStateCaches
{
public:
    template<class Desc> using DescriptorSet = std::map<Desc, std::unique_ptr<Desc>, BytewiseLess<Desc>>;

    const BlendStateDesc* StoreBlend(const BlendStateDesc& desc) { return Store(m_Blends, desc); }
    const DepthStateDesc* StoreDepth(const DepthStateDesc& desc) { return Store(m_Depths, desc); }
    const StencilStateDesc* StoreStencil(const StencilStateDesc& desc) { return Store(m_Stencils, desc); }
    const RasterStateDesc* StoreRaster(const RasterStateDesc& desc) { return Store(m_Rasters, desc); }

    // Cached per key; a failed creation is cached as the null Metal gave.
    mtl::RenderPipelineState* PipelineState(
        mtl::Device& device, const MetalPipelineKey& key, int colorCount, const ChannelInfo& defaultChannel);
    mtl::DepthStencilState* DepthStencilState(mtl::Device& device, const MetalDepthStencilKey& key, bool ios81OrLater);

    size_t PipelineCount() const { return m_Pipelines.size(); }
    size_t DepthStencilCount() const { return m_DepthStencils.size(); }
    size_t BlendCount() const { return m_Blends.size(); }
    void Clear();

private:
    template<class Desc> static const Desc* Store(DescriptorSet<Desc>& set, const Desc& desc)
    {
        auto found = set.find(desc);
        if (found == set.end())
            found = set.emplace(desc, std::make_unique<Desc>(desc)).first;
        return found->second.get();
    }

    DescriptorSet<BlendStateDesc> m_Blends;
    DescriptorSet<DepthStateDesc> m_Depths;
    DescriptorSet<StencilStateDesc> m_Stencils;
    DescriptorSet<RasterStateDesc> m_Rasters;
    std::map<MetalPipelineKey, mtl::PipelineStateRef, BytewiseLess<MetalPipelineKey>> m_Pipelines;
    std::map<MetalDepthStencilKey, mtl::DepthStencilStateRef, BytewiseLess<MetalDepthStencilKey>> m_DepthStencils;
};

// Engine codes to Metal values.
int MetalCompareFunction(int code);
int MetalStencilOperation(int code);
int MetalCullMode(int code);
int MetalPrimitiveType(int topology);
int MetalBlendFactor(int code);
int MetalBlendOperation(int code);
int MetalVertexFormat(int format, int dimension);
// Primitives a draw range of n indices or vertices counts.
int MetalPrimitiveCount(int topology, int n);
// Whether a blend descriptor is the pass-through one, which draws with blending off.
bool IsOpaqueBlend(const BlendStateDesc& desc);

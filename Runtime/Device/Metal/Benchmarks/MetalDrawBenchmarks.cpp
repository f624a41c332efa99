/*
 * Measures the Metal back end's draws, constant writes, buffer rotation and sampler lookups, each
 * next to a peer that does the work without the cache or with a bare memcpy. MetalBench builds the
 * surfaces, device, programs and vertex data, opens a frame and binds the shaders, so a loop can
 * draw at once. Its destructor closes the frame and undoes the global registrations, which lets
 * the next benchmark start afresh. The device underneath records what it is asked to do, so the
 * draw loops empty those records at intervals with the timer paused.
 */
#include "Platform/MetalFake/MetalDevice.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Metal/GfxDeviceMetal.h"
#include "Runtime/Device/Metal/GpuProgramMetal.h"
#include "Runtime/Device/Metal/MetalHostHooks.h"
#include "Runtime/Device/Metal/MetalTextureEntryPool.h"
#include "Runtime/Device/Programs/ProgramParameterSet.h"
#include "Runtime/Device/VertexChannelBinding.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// Each vector is four floats, so a stage's constants take 16 * 16 = 256 bytes.
constexpr int kVectorCount = 16;

// The Metal back end on the stand-in device, one frame open, two programs with 16 vectors of
// constants each, one position stream.
struct MetalBench
{
    // The host hooks below capture nothing and find the bench through this pointer, so only one
    // bench may exist at a time.
    static MetalBench* s_Current;

    std::shared_ptr<mtl::Device> metal = std::make_shared<mtl::Device>("Bench GPU");
    mtl::CommandQueueRef queue = metal->newCommandQueue();
    RenderSurfaceMetal color;
    RenderSurfaceMetal depth;
    GfxDeviceMetal* device = nullptr;
    std::unique_ptr<GpuProgramMetal> vertex;
    std::unique_ptr<GpuProgramMetal> fragment;
    ProgramParameterSet vertexSet;
    ProgramParameterSet fragmentSet;
    std::vector<uint8_t> values;
    VertexDeclaration* declaration = nullptr;
    VertexChannelBinding channels;
    VertexStreamSource stream;

    MetalBench()
    {
        // Set first, because the hooks dereference it as soon as anything calls them.
        s_Current = this;
        RunStartupCallbacks();
        for (RenderSurfaceMetal* surface : {&color, &depth})
        {
            surface->width = 640;
            surface->height = 480;
            surface->samples = 1;
            surface->dimension = 2;
            surface->isBackBuffer = true;
        }
        color.isColor = true;
        // One descriptor serves both textures: the colour texture takes its default format, then
        // only the format changes for depth.
        mtl::TextureDescriptor desc;
        color.texture = metal->newTextureWithDescriptor(desc);
        desc.pixelFormat = mtl::kPixelFormatDepth32Float;
        depth.texture = metal->newTextureWithDescriptor(desc);
        MetalHostHooks hooks;
        hooks.getMetalDevice = []() -> void* { return s_Current->metal.get(); };
        hooks.getCommandQueue = []() { return s_Current->queue.get(); };
        hooks.getMainDisplaySurfaces = [](RenderSurfaceBase*& c, RenderSurfaceBase*& d)
        {
            c = &s_Current->color;
            d = &s_Current->depth;
        };
        // The hooks are installed before the device is created, so creation can already ask for
        // the Metal device, queue and surfaces.
        SetMetalHostHooks(hooks);
        device = static_cast<GfxDeviceMetal*>(CreateMetalGfxDevice(kGfxRendererMetal));
        SetRealGfxDevice(device);
        const char source[] = "xlatMtlMain";
        // The length leaves out the terminating zero: 11 characters from an array of 12.
        vertex = std::make_unique<GpuProgramMetal>(kGpuProgramMetalVertex, source, sizeof(source) - 1);
        fragment = std::make_unique<GpuProgramMetal>(kGpuProgramMetalFragment, source, sizeof(source) - 1);
        for (ProgramParameterSet* set : {&vertexSet, &fragmentSet})
        {
            const int buffer = set->AddConstantBuffer("MetalBenchValues", kVectorCount * 16, 0);
            for (int i = 0; i < kVectorCount; ++i)
            {
                char name[32];
                std::snprintf(name, sizeof(name), "_MetalBench%d", i);
                // The vectors lie back to back at byte offsets 0, 16 and so on up to 240, which
                // fills the 256-byte buffer exactly.
                set->AddVectorParam(i * 16, 0, 4, name, buffer, nullptr);
            }
            set->MakeReady();
        }
        const auto putInt = [this](int32_t v)
        {
            const uint8_t* p = reinterpret_cast<const uint8_t*>(&v);
            values.insert(values.end(), p, p + 4);
        };
        // Builds the value stream both programs read: -1, then for each vector its number and four
        // floats, then -1 and 0. The numbers follow the order in which the vectors were added
        // above. That makes 4 + 16 * 20 + 8 = 332 bytes.
        putInt(-1);
        for (int i = 0; i < kVectorCount; ++i)
        {
            putInt(i);
            const float v[4] = {float(i), 1.0f, 2.0f, 3.0f};
            const uint8_t* p = reinterpret_cast<const uint8_t*>(v);
            values.insert(values.end(), p, p + sizeof(v));
        }
        putInt(-1);
        putInt(0);

        VertexChannelsLayout layout;
        layout.channels[0] = ChannelInfo {0, 0, 0, 3};
        declaration = device->GetVertexDeclaration(layout);
        channels.Assign(0, 12);
        stream.buffer = device->CreateVertexBuffer();
        stream.stride = 12;
        // Nine floats are three vertices at the stride of 12 bytes, just what Draw asks for.
        const std::vector<float> vertices(9, 0.5f);
        device->UpdateBuffer(stream.buffer, 0, 0, vertices.size() * sizeof(float), vertices.data(), 0);
        // The frame is opened on the two surfaces before the device begins its own, and the
        // shaders are bound last, inside the open frame.
        MetalFrameStart(&color, &depth);
        device->BeginFrame();
        SetShaders();
    }

    // Tears down in dependency order: the buffer goes while its device lives, the programs go
    // before the device, and the device is unregistered before it is destroyed.
    ~MetalBench()
    {
        device->DeleteBuffer(stream.buffer);
        MetalFrameEnd();
        vertex.reset();
        fragment.reset();
        SetRealGfxDevice(nullptr);
        DestroyGfxDevice(device);
        SetMetalHostHooks(MetalHostHooks());
        // This state outlives the bench and would otherwise keep pointers to its device and queue
        // after they are gone.
        MetalGlobalState& global = GetMetalState();
        global.commandBuffer.reset();
        global.defaultColor = RenderSurfaceMetal();
        global.defaultDepth = RenderSurfaceMetal();
        global.device = nullptr;
        global.queue = nullptr;
        RunShutdownCallbacks();
    }

    void SetShaders()
    {
        // Slot 1 is the vertex stage and slot 2 the fragment stage; the slots not listed are null.
        // Both stages read the same value stream.
        GpuProgram* programs[6] = {nullptr, vertex.get(), fragment.get()};
        const ProgramParameterSet* sets[6] = {nullptr, &vertexSet, &fragmentSet};
        const uint8_t* streams[6] = {nullptr, values.data(), values.data()};
        device->SetShadersThreadable(programs, sets, streams);
    }

    // There is no index buffer, and the range's defaults make the three vertices one triangle
    // drawn once.
    void Draw()
    {
        DeviceDrawRange range;
        range.vertexCount = 3;
        device->DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, channels);
    }

    // The stand-in records every call: forget them now and then so memory stays flat.
    void ForgetRecordedCalls(benchmark::State& state, int64_t iteration)
    {
        // True on iterations 4096, 8192 and so on. Pausing the timer has a cost of its own, so it
        // is done rarely.
        if ((iteration & 4095) != 0)
            return;
        state.PauseTiming();
        for (const mtl::RenderEncoderRef& encoder : MetalCurrentCommandBuffer()->renderEncoders)
        {
            encoder->calls.clear();
            encoder->boundBuffers.clear();
        }
        state.ResumeTiming();
    }
};
MetalBench* MetalBench::s_Current = nullptr;

// A draw with unchanged state: the pipeline and depth-stencil states come from the caches.
void BM_MetalDrawCachedStates(benchmark::State& state)
{
    MetalBench bench;
    int64_t iteration = 0;
    for (auto _ : state)
    {
        bench.Draw();
        bench.ForgetRecordedCalls(state, ++iteration);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MetalDrawCachedStates);

// The peer: the same draw, but the pipeline and depth-stencil states are built anew each time,
// as a device without caches would.
void BM_MetalDrawBuildingStates(benchmark::State& state)
{
    MetalBench bench;
    MetalPipelineKey key;
    // Clears every byte of the key, padding included, so that only the fields set below differ
    // from zero.
    std::memset(static_cast<void*>(&key), 0, sizeof(key));
    // The key describes the pipeline of the bench's own draw: its programs, declaration, stride,
    // surface formats and single sample.
    key.vertexProgram = bench.vertex.get();
    key.fragmentProgram = bench.fragment.get();
    key.declaration = static_cast<const VertexDeclarationMetal*>(bench.declaration);
    key.channels = bench.channels;
    key.streamStrides[0] = 12;
    key.colorFormats[0] = bench.color.texture->pixelFormat();
    key.depthFormat = bench.depth.texture->pixelFormat();
    key.sampleCount = 1;
    MetalDepthStencilKey depthKey;
    std::memset(static_cast<void*>(&depthKey), 0, sizeof(depthKey));
    depthKey.depthPresent = 1;
    ChannelInfo defaultChannel {4, 0, 0, 4};
    int64_t iteration = 0;
    for (auto _ : state)
    {
        // A new, empty cache in each iteration finds nothing, so both calls have to build their
        // state.
        MetalStateCaches fresh;
        benchmark::DoNotOptimize(fresh.PipelineState(*bench.metal, key, 1, defaultChannel));
        benchmark::DoNotOptimize(fresh.DepthStencilState(*bench.metal, depthKey, true));
        // This is the same draw as in the cached benchmark, so the difference between the two
        // results is the cost of building the states.
        bench.Draw();
        bench.ForgetRecordedCalls(state, ++iteration);
        // The call above has already advanced the counter, so both clean-ups fall on the same
        // iterations. Here the recorded descriptors are dropped as well.
        if ((iteration & 4095) == 0)
        {
            state.PauseTiming();
            bench.metal->pipelineDescriptors.clear();
            bench.metal->depthStencilDescriptors.clear();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MetalDrawBuildingStates);

// Writing two stages' 16 vectors into a fresh constant area, as a program change does.
void BM_MetalConstantRingWrites(benchmark::State& state)
{
    MetalBench bench;
    MetalConstantBufferRing& ring = bench.device->GetConstantRing();
    mtl::Device& metal = *bench.metal;
    for (auto _ : state)
    {
        // The order matters: the area is begun, both stages reserve their 256 bytes, and the
        // layout is finished before the programs write their values into it.
        ring.BeginArea();
        ring.ReserveStage(kShaderStageVertex, kVectorCount * 16);
        ring.ReserveStage(kShaderStageFragment, kVectorCount * 16);
        ring.FinishLayout(metal, 1);
        bench.vertex->ApplyGpuProgram(bench.vertexSet, bench.values.data());
        bench.fragment->ApplyGpuProgram(bench.fragmentSet, bench.values.data());
        benchmark::DoNotOptimize(ring.contents);
    }
    // Two stages of 256 bytes make 512 bytes per iteration, the same amount as the memcpy peer
    // copies.
    state.SetBytesProcessed(int64_t(state.iterations()) * 2 * kVectorCount * 16);
}
BENCHMARK(BM_MetalConstantRingWrites);

// The peer: memcpy of the same bytes to the same kind of moving position in a 512 KiB buffer.
void BM_MemcpyConstantBytes(benchmark::State& state)
{
    std::vector<uint8_t> buffer(MetalConstantBufferRing::kBufferSize);
    std::vector<float> source(2 * kVectorCount * 4, 1.0f);
    size_t offset = 0;
    const size_t bytes = source.size() * sizeof(float);
    for (auto _ : state)
    {
        // The step of 512 equals the copy size, so the copies lie end to end and start over after
        // 1024 of them in 512 KiB.
        if (offset + bytes > buffer.size())
            offset = 0;
        std::memcpy(buffer.data() + offset, source.data(), bytes);
        benchmark::DoNotOptimize(buffer.data());
        offset += 512;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_MemcpyConstantBytes);

// A 64 KiB dynamic vertex buffer rewritten whole once per frame: the rotation to the next copy
// (the GPU has finished with it) and the write into shared memory.
void BM_MetalRotatingBufferWrites(benchmark::State& state)
{
    MetalBench bench;
    constexpr size_t kBytes = 64 * 1024;
    VertexBuffer* buffer = bench.device->CreateVertexBuffer();
    bench.device->UpdateBuffer(buffer, kGfxBufferUsageDynamic, 0, kBytes, nullptr, 0);
    const std::vector<uint8_t> source(kBytes, 0x5A);
    MetalGlobalState& global = GetMetalState();
    // With the highest possible frame marked as completed, no copy of the buffer counts as still
    // in use by the GPU.
    global.completedFrame.store(std::numeric_limits<int32_t>::max());
    for (auto _ : state)
    {
        // Each iteration poses as a new frame; otherwise the repeated writes would all belong to a
        // single one.
        global.frameNumber.fetch_add(1, std::memory_order_relaxed);
        void* to = bench.device->BeginBufferWrite(buffer, 0, kBytes);
        std::memcpy(to, source.data(), kBytes);
        bench.device->EndBufferWrite(buffer, kBytes);
        benchmark::DoNotOptimize(to);
    }
    // The completed frame is global state, so it is put back before the next benchmark runs.
    global.completedFrame.store(-1);
    bench.device->DeleteBuffer(buffer);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}
BENCHMARK(BM_MetalRotatingBufferWrites);

// The peer: memcpy of the same bytes into one of four buffers in turn.
void BM_MemcpyBufferBytes(benchmark::State& state)
{
    constexpr size_t kBytes = 64 * 1024;
    std::vector<std::vector<uint8_t>> copies(4, std::vector<uint8_t>(kBytes));
    const std::vector<uint8_t> source(kBytes, 0x5A);
    size_t index = 0;
    for (auto _ : state)
    {
        // The index moves before the copy, so the buffers are used in the order 1, 2, 3, 0.
        index = (index + 1) % copies.size();
        std::memcpy(copies[index].data(), source.data(), kBytes);
        benchmark::DoNotOptimize(copies[index].data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}
BENCHMARK(BM_MemcpyBufferBytes);

// The sampler of one of eight texture settings, from the device's cache.
void BM_MetalSamplerCacheLookups(benchmark::State& state)
{
    MetalBench bench;
    // The keys are made ahead of the loop, so only lookups are timed. Filter and wrap repeat after
    // six settings, but the anisotropy keeps all eight apart: 0 and 6 share filter 0 and wrap 0.
    uint64_t keys[8];
    for (int i = 0; i < 8; ++i)
    {
        MetalTextureEntry entry;
        entry.filter = uint8_t(i % 3);
        entry.wrap = uint8_t(i % 2);
        entry.anisotropy = uint8_t(i);
        keys[i] = entry.SamplerKey();
    }
    int i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(bench.device->GetSamplerState(keys[i]).get());
        // The mask wraps 7 back to 0, which works because the number of keys is a power of two.
        i = (i + 1) & 7;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MetalSamplerCacheLookups);

// The peer: a sampler descriptor filled, labelled and made into a sampler state every time.
void BM_MetalSamplerCreatedEachTime(benchmark::State& state)
{
    // Only a device is needed to make samplers, so the full bench is not set up.
    mtl::Device metal("Bench GPU");
    int i = 0;
    for (auto _ : state)
    {
        mtl::SamplerDescriptor desc;
        // The settings follow the same pattern as the cached benchmark's keys: 0 is nearest, 1 is
        // linear within a level, and 2 is linear between mip levels too.
        desc.minFilter = i % 3 == 0 ? mtl::kSamplerFilterNearest : mtl::kSamplerFilterLinear;
        desc.magFilter = desc.minFilter;
        desc.mipFilter = i % 3 == 2 ? mtl::kSamplerMipFilterLinear : mtl::kSamplerMipFilterNearest;
        desc.sAddressMode = desc.tAddressMode = desc.rAddressMode
            = i % 2 == 0 ? mtl::kAddressRepeat : mtl::kAddressClampToEdge;
        // Setting 0 would ask for an anisotropy of 0, so it is raised to 1.
        desc.maxAnisotropy = std::max(i, 1);
        // Formatting the label is part of the measured cost; setting 5 gives "Sampler_flt2_wrap1".
        desc.label = FormatString("Sampler_flt%i_wrap%i", i % 3, i % 2);
        benchmark::DoNotOptimize(metal.newSamplerStateWithDescriptor(desc).get());
        i = (i + 1) & 7;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MetalSamplerCreatedEachTime);
} // namespace

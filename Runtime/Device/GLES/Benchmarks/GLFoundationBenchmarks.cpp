/*
 * Times binding and short-lived dynamic buffers twice over: once through the engine's interface
 * and buffer manager, once as plain GL calls on the same context. The two halves of a pair do the
 * same number of operations and report them as items, so their rates can be compared directly. The
 * benchmarks take the interface from BenchmarkInterface and skip when it is null. The raw halves
 * call through the gl table and so go around the interface, which is why they end with ResetState.
 */
#include "Runtime/Device/GLES/Benchmarks/BenchmarkGLInterface.h"
#include "Runtime/Device/GLES/BufferManagerGLES.h"
#include "Runtime/Device/GLES/GLInterfaceGLES.h"
#include "Runtime/Device/GLES/GraphicsCapsGLES.h"
#include "Platform/GLContext/GLContext.h"

#include <benchmark/benchmark.h>

namespace
{
// One iteration makes this many binds of each kind, so it counts as 10,000 * 2 = 20,000 items.
constexpr int kBindCount = 10000;
constexpr int kFrameCount = 1000;
// With 1,000 frames an iteration handles 8,000 buffers of 4,096 bytes, which is 32,768,000 bytes
// uploaded.
constexpr int kBuffersPerFrame = 8;
constexpr int kBufferSize = 4096;

// 10,000 binds of the buffer and texture that are already bound: the cache answers them.
void BM_UnchangedBindsThroughTheCache(benchmark::State& state)
{
    GLInterfaceGLES* gl = BenchmarkInterface();
    if (gl == nullptr)
        return state.SkipWithError("no GL context");
    const GLuint buffer = gl->CreateBuffer(1, 64, nullptr, GL_STATIC_DRAW);
    const GLuint texture = gl->GenTexture();
    // Bound once before timing, so that even the first timed BindTexture repeats the current
    // binding.
    gl->BindTexture(texture, 2);
    for (auto _ : state)
        for (int i = 0; i < kBindCount; ++i)
        {
            gl->BindBuffer(buffer, 1);
            gl->BindTexture(texture, 2);
        }
    state.SetItemsProcessed(state.iterations() * kBindCount * 2);
}
BENCHMARK(BM_UnchangedBindsThroughTheCache);

// The same binds as raw GL calls on the same context.
void BM_UnchangedBindsAsRawGLCalls(benchmark::State& state)
{
    GLInterfaceGLES* gl = BenchmarkInterface();
    if (gl == nullptr)
        return state.SkipWithError("no GL context");
    const GLuint buffer = gl->CreateBuffer(1, 64, nullptr, GL_STATIC_DRAW);
    const GLuint texture = gl->GenTexture();
    // The raw call needs a GL enum, so the target is translated once here and the loop times
    // nothing but the binds.
    const GLenum target = TranslateBufferTarget(GetGraphicsCaps().gl.scratchBufferTarget);
    for (auto _ : state)
        for (int i = 0; i < kBindCount; ++i)
        {
            gl->gl.glBindBuffer(target, buffer);
            gl->gl.glBindTexture(GL_TEXTURE_2D, texture);
        }
    state.SetItemsProcessed(state.iterations() * kBindCount * 2);
    gl->ResetState(GLContextRecordGLES {});
}
BENCHMARK(BM_UnchangedBindsAsRawGLCalls);

// 1,000 frames of short-lived dynamic buffers: acquired, filled, drawn from, released. Argument:
// 1 frames completed by fences, 0 by counting frames.
void BM_RecycledBuffersOverFrames(benchmark::State& state)
{
    GLInterfaceGLES* gl = BenchmarkInterface();
    if (gl == nullptr)
        return state.SkipWithError("no GL context");
    GraphicsCaps& caps = GetGraphicsCaps();
    const bool hadFences = caps.gl.hasFenceSync;
    // The argument can only switch fences off. On a context without them, Arg(1) counts frames
    // just as Arg(0) does.
    caps.gl.hasFenceSync = hadFences && state.range(0) != 0;
    static uint8_t s_Data[kBufferSize] = {};
    BufferManagerGLES& manager = GetBufferManager();
    DataBufferGLES* frameBuffers[kBuffersPerFrame] = {};
    for (auto _ : state)
        for (int frame = 0; frame < kFrameCount; ++frame)
        {
            // Looping by reference to the pointer fills the array itself. All eight buffers are
            // held before the first is released, so one frame cannot reuse a buffer within itself.
            for (DataBufferGLES*& buffer : frameBuffers)
            {
                buffer = manager.AcquireBuffer(kBufferSize, 1, false);
                buffer->Upload(0, kBufferSize, s_Data);
                // No draw is issued; RecordUse takes its place, and it has to come before the
                // release below.
                buffer->RecordUse();
            }
            for (DataBufferGLES* buffer : frameBuffers)
                manager.ReleaseBuffer(buffer);
            manager.AdvanceFrame();
        }
    state.SetItemsProcessed(state.iterations() * kFrameCount * kBuffersPerFrame);
    // Buffers alive at the end: a handful when recycling works, thousands when it does not.
    state.counters["buffers"] = double(manager.GetPendingCount() + manager.GetFreeCount(1));
    // Comes after the counter has read the manager, and keeps the buffers of one argument's run
    // out of the count of the next. The fence setting is put back only once the manager is gone.
    DestroyBufferManager();
    caps.gl.hasFenceSync = hadFences;
}
BENCHMARK(BM_RecycledBuffersOverFrames)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The same uploads as a fresh glBufferData on one buffer each time, the pattern recycling avoids.
void BM_DirectBufferDataOverFrames(benchmark::State& state)
{
    GLInterfaceGLES* gl = BenchmarkInterface();
    if (gl == nullptr)
        return state.SkipWithError("no GL context");
    static uint8_t s_Data[kBufferSize] = {};
    GLuint buffers[kBuffersPerFrame] = {};
    gl->gl.glGenBuffers(kBuffersPerFrame, buffers);
    for (auto _ : state)
        for (int frame = 0; frame < kFrameCount; ++frame)
        {
            for (GLuint buffer : buffers)
            {
                gl->gl.glBindBuffer(GL_ARRAY_BUFFER, buffer);
                gl->gl.glBufferData(GL_ARRAY_BUFFER, kBufferSize, s_Data, GL_DYNAMIC_DRAW);
            }
            // Ends the frame at the point where the recycling benchmark calls AdvanceFrame.
            gl->gl.glFlush();
        }
    state.SetItemsProcessed(state.iterations() * kFrameCount * kBuffersPerFrame);
    gl->gl.glDeleteBuffers(kBuffersPerFrame, buffers);
    gl->ResetState(GLContextRecordGLES {});
}
BENCHMARK(BM_DirectBufferDataOverFrames)->Unit(benchmark::kMillisecond);
} // namespace

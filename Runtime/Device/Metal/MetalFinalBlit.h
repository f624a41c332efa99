#pragma once

#include "Platform/MetalFake/MetalDevice.h"

#include <cstdint>

struct RenderSurfaceBase;

// The copy of the engine's off-screen back buffer into the drawable at present: a built-in
// program drawing one textured quad, with a pipeline state kept per drawable pixel format. The
// engine's host surfaces own one instance (`HostApiBlitToSystemSurface`). Main thread only.
class MetalFinalBlitState
{
public:
    mtl::FunctionRef vertexFunction;
    mtl::FunctionRef fragmentFunction;
    mtl::BufferRef quadVertices;
    mtl::BufferRef quadIndices;
    mtl::PipelineStateRef pipeline;
    mtl::VertexDescriptor vertexDescriptor;
    RenderSurfaceBase* target = nullptr; // of the last preparation, not owned
};

// The built-in program's source.
const char* GetMetalFinalBlitSource();

// Makes the program and buffers once and the pipeline state for the target's pixel format; false
// when the built-in program has no vertex function (its compile failed).
bool MetalPrepareFinalBlit(MetalFinalBlitState& state, mtl::Device& device, RenderSurfaceBase* target);
// Draws the texture registered under the id over the whole prepared target, in an encoder of its
// own on the current command buffer. An id without a texture draws nothing.
void MetalFinalBlit(MetalFinalBlitState& state, mtl::Device& device, int32_t sourceTextureID);

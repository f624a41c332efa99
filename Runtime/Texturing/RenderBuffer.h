#pragma once

#include <cstdint>

struct RenderSurfaceBase;

// What scripts hold of a render target: the texture's instance id and one of its surfaces.
struct RenderBuffer
{
    int32_t instanceID = 0;
    RenderSurfaceBase* surface = nullptr;
};

// The message of the argument exception a script's SetRenderTarget raises; null when the
// buffers can be bound.
const char* CheckSetRenderTargetArguments(int count, const RenderBuffer* colorBuffers, const RenderBuffer& depthBuffer);
// Binds the buffers' surfaces (taking their pending load and store actions), or the back buffer
// when the first colour buffer is the screen's or its texture is gone.
void SetRenderTargetFromBuffers(
    int count, const RenderBuffer* colorBuffers, const RenderBuffer& depthBuffer, int mipLevel, int face);

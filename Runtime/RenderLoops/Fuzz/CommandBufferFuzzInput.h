#pragma once

#include "Runtime/RenderLoops/RenderingCommandBuffer.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"

#include <cstddef>
#include <cstdint>

// One fuzz input: the bytes as a command stream, executed on the current device with a global
// sheet of its own; the buffer's temporaries go back to the pool afterwards. Whatever the bytes,
// execution must stop cleanly (an unknown or cut-off command ends the buffer).
inline void RunCommandBufferInput(const uint8_t* data, size_t size)
{
    RenderingCommandBuffer* buffer = RenderingCommandBuffer::Create("fuzz");
    buffer->Write(data, size);
    ShaderPassContext globals;
    buffer->Execute(globals);
    buffer->ReleaseTemporaryRTs();
    buffer->Release(RenderingCommandBuffer::kLabel);
}

#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"

#include <cstdint>

namespace RadirEngine
{
// One surface of a render texture (or of the screen) that scripts hand to Graphics.SetRenderTarget:
// the texture's instance id and the native surface, laid out as the engine's record.
struct RenderBuffer
{
    int32_t m_RenderTextureInstanceID;
    void* m_BufferPtr;
};
static_assert(sizeof(RenderBuffer) == 16, "an int and a pointer, as the engine's record");
RADIR_MANAGED_TYPE(RenderBuffer);
} // namespace RadirEngine

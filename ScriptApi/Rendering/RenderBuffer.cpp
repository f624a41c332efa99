/*
 * Registers the two-field buffer struct with the scripting runtime, keeping both fields private on
 * the managed side.
 */
#include "ScriptApi/Rendering/RenderBuffer.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
RADIR_MANAGED_STRUCT(RenderBuffer, "RadirEngine", "RenderBuffer")
{
    RADIR_FIELD(m_RenderTextureInstanceID).Private();
    RADIR_FIELD(m_BufferPtr).Private();
}
} // namespace RadirEngine

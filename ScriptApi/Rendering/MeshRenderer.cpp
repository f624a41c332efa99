/*
 * Registers a sealed renderer class that adds no methods of its own.
 */
#include "ScriptApi/Rendering/MeshRenderer.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
RADIR_MANAGED_CLASS(MeshRenderer, Renderer, "RadirEngine", "MeshRenderer")
{
    builder.Sealed();
}
} // namespace RadirEngine

/*
 * Registers SpriteRenderer as a sealed Renderer subclass that adds no members of its own.
 */
#include "ScriptApi/Rendering/SpriteRenderer.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
RADIR_MANAGED_CLASS(SpriteRenderer, Renderer, "RadirEngine", "SpriteRenderer")
{
    builder.Sealed();
}
} // namespace RadirEngine

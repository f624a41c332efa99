#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

namespace RadirEngine
{
struct Object;
}

namespace RadirEngine::UI
{
// Destruction that suits where the UI runs: deferred while playing (so nothing dies under a
// running canvas update), immediate otherwise.
struct DestroyHelper : managed::Object
{
    // A game object leaves its parent first, so the hierarchy no longer shows it this frame.
    static void Destroy(RadirEngine::Object* object);
    // Immediate only in the editor; the player defers.
    static void DestroyImmediate(RadirEngine::Object* object);
};
RADIR_MANAGED_TYPE(DestroyHelper);
} // namespace RadirEngine::UI

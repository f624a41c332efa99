#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>

namespace RadirEngine::SceneManagement
{
// A loaded scene, by the handle of its record in the scene manager. Equal to a boxed scene with
// the same handle and to nothing else; its hash is the handle.
struct Scene
{
    int32_t m_Handle;

    int32_t GetHandle() { return m_Handle; }
    // Null when no scene has the handle.
    managed::String* GetName() { return GetNameInternal(m_Handle); }
    int32_t GetHashCode() { return m_Handle; }
    bool Equals(managed::Object* other);

    static managed::String* GetNameInternal(int32_t sceneHandle);
};
static_assert(sizeof(Scene) == 4);
RADIR_MANAGED_TYPE(Scene);
} // namespace RadirEngine::SceneManagement

#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/RuntimeType.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Binding/ScriptCast.h"
#include "ScriptApi/Core/Object.h"

namespace RadirEngine
{
// Assets loaded by path from the built resources.
struct Resources : managed::Object
{
    // The first entry under the path whose object is of the type, or a prefab's component of it;
    // null when none. A null type raises System.NullReferenceException "(null)".
    static RadirEngine::Object* Load(managed::String* path, managed::SystemType* type);
    static RadirEngine::Object* LoadAnyObject(managed::String* path) { return Load(path, TypeObjectOf<RadirEngine::Object>()); }
    static void UnloadAsset(RadirEngine::Object* asset);

    template<class T> static T* Load(managed::String* path) { return CastTo<T>(Load(path, TypeObjectOf<T>())); }
    template<class T> static managed::ArrayOf<T*>* ConvertObjects(managed::ArrayOf<RadirEngine::Object*>* raw)
    {
        return RadirEngine::ConvertObjects<T>(raw);
    }
};
RADIR_MANAGED_TYPE(Resources);
} // namespace RadirEngine

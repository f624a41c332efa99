#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>

namespace RadirEngine
{
struct Object;
}

namespace RadirEngine::Events
{
// The stored argument of one persistent call, one field per argument mode. Stored data also
// reads under the fields' older names.
struct PersistentCallArguments : managed::Object
{
    RadirEngine::Object* m_ObjectArgument;
    // Assembly-qualified name of the object argument's declared type; empty for the engine
    // object base type. Kept without its version, culture and key parts.
    managed::String* m_ObjectArgumentAssemblyTypeName;
    int32_t m_IntArgument;
    float m_FloatArgument;
    managed::String* m_StringArgument;
    bool m_BoolArgument;

    static PersistentCallArguments* New();
    void OnBeforeSerialize() { TidyAssemblyTypeName(); }
    void OnAfterDeserialize() { TidyAssemblyTypeName(); }
    // Cuts the type name before the first of its version, culture or public-key-token parts.
    void TidyAssemblyTypeName();
};
RADIR_MANAGED_TYPE(PersistentCallArguments);
} // namespace RadirEngine::Events

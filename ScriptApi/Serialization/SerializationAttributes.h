#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Corlib.h"
#include "Platform/ScriptingRuntime/ClassLibrary/RuntimeType.h"
#include "Platform/ScriptingRuntime/String.h"

namespace RadirEngine
{
// Marks a non-public script field as serialized.
struct SerializeField : managed::Attribute
{
    void Construct() { }
};
RADIR_MANAGED_TYPE(SerializeField);

// Obsolete (marked with this text): every field of a marked class is serialized.
struct SerializePrivateVariables : managed::Attribute
{
    static constexpr const char* kObsolete
        = "Use SerializeField on the private variables that you want to be serialized instead";

    void Construct() { }
};
RADIR_MANAGED_TYPE(SerializePrivateVariables);

// The name a serialized field was stored under before it was renamed.
struct FormerlySerializedAsAttribute : managed::Attribute
{
    managed::String* m_oldName;

    void Construct(managed::String* oldName) { m_oldName = oldName; }
    managed::String* get_oldName() { return m_oldName; }
};
RADIR_MANAGED_TYPE(FormerlySerializedAsAttribute);

// The range a script field's value should keep to.
struct ValueRangeAttribute : managed::Attribute
{
    float min;
    float max;

    void Construct(float minimum, float maximum)
    {
        min = minimum;
        max = maximum;
    }
};
RADIR_MANAGED_TYPE(ValueRangeAttribute);

// A component type the marked script needs on its game object.
struct RequiredComponentAttribute : managed::Attribute
{
    managed::SystemType* m_Type;

    void Construct(managed::SystemType* type) { m_Type = type; }
};
RADIR_MANAGED_TYPE(RequiredComponentAttribute);
} // namespace RadirEngine

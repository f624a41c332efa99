/*
 * Describes five sealed attributes to the scripting runtime; their constructors at most store the
 * arguments, and acting on them is left to the code that reads the attributes.
 */
#include "ScriptApi/Serialization/SerializationAttributes.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/ObsoleteAttribute.h"

namespace RadirEngine
{
RADIR_MANAGED_CLASS(SerializeField, managed::Attribute, "RadirEngine", "SerializeField")
{
    builder.Sealed();
    RADIR_CONSTRUCTOR(Construct);
}

RADIR_MANAGED_CLASS(SerializePrivateVariables, managed::Attribute, "RadirEngine", "SerializePrivateVariables")
{
    builder.Sealed();
    // The attribute itself carries an obsolete mark, built from kObsolete.
    builder.AddAttribute<managed::ObsoleteAttribute>(&managed::MakeObsolete<&SerializePrivateVariables::kObsolete>);
    RADIR_CONSTRUCTOR(Construct);
}

// The managed namespace is RadirEngine.Serialization, although the C++ type sits directly in
// RadirEngine.
RADIR_MANAGED_CLASS(
    FormerlySerializedAsAttribute, managed::Attribute, "RadirEngine.Serialization", "FormerlySerializedAsAttribute")
{
    builder.Sealed();
    // Private, so scripts read the name through get_oldName; the attributes below expose their
    // fields directly.
    RADIR_FIELD(m_oldName).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(get_oldName);
}

RADIR_MANAGED_CLASS(ValueRangeAttribute, managed::Attribute, "RadirEngine", "ValueRangeAttribute")
{
    builder.Sealed();
    RADIR_FIELD(min);
    RADIR_FIELD(max);
    RADIR_CONSTRUCTOR(Construct);
}

RADIR_MANAGED_CLASS(RequiredComponentAttribute, managed::Attribute, "RadirEngine", "RequiredComponentAttribute")
{
    builder.Sealed();
    RADIR_FIELD(m_Type);
    RADIR_CONSTRUCTOR(Construct);
}
} // namespace RadirEngine

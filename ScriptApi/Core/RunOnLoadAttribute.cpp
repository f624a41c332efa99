/*
 * Describes the sealed attribute to the scripting runtime: its private load type field, its
 * constructor and the two accessors.
 */
#include "ScriptApi/Core/RunOnLoadAttribute.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
RADIR_MANAGED_CLASS(RunOnLoadAttribute, managed::Attribute, "RadirEngine", "RunOnLoadAttribute")
{
    builder.Sealed();
    RADIR_FIELD(m_LoadType).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(get_loadType);
    RADIR_METHOD(set_loadType);
}
} // namespace RadirEngine

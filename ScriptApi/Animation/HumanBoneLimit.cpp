/*
 * Registers the limit record with its fields in declaration order; three 12-byte vectors, a float
 * and an int32 make the asserted 44 bytes.
 */
#include "ScriptApi/Animation/HumanBoneLimit.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
RADIR_MANAGED_STRUCT(HumanBoneLimit, "RadirEngine", "HumanBoneLimit")
{
    builder.SequentialLayout();
    RADIR_FIELD(m_Min).Private();
    RADIR_FIELD(m_Max).Private();
    RADIR_FIELD(m_Center).Private();
    RADIR_FIELD(m_AxisLength).Private();
    RADIR_FIELD(m_UseDefaultValues).Private();
}
} // namespace RadirEngine

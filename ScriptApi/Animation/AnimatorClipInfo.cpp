#include "ScriptApi/Animation/AnimatorClipInfo.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
RADIR_MANAGED_STRUCT(AnimatorClipInfo, "RadirEngine", "AnimatorClipInfo")
{
    builder.SequentialLayout();
    RADIR_FIELD(m_ClipInstanceID).Private();
    RADIR_FIELD(m_Weight).Private();
}
} // namespace RadirEngine

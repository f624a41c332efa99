#include "ScriptApi/Animation/AnimationCurve.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
RADIR_MANAGED_CLASS(AnimationCurve, managed::Object, "RadirEngine", "AnimationCurve")
{
    RADIR_FIELD(m_Ptr).Internal();
}
} // namespace RadirEngine

#include "ScriptApi/Animation/AnimationCurve.h"

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine
{
void AnimationCurve::Construct()
{
    RADIR_INTERNAL_CALL(void (*)(AnimationCurve*, managed::Array*), "RadirEngine.AnimationCurve::Init(RadirEngine.Keyframe[])")(this, nullptr);
}

void AnimationCurve::Finalize()
{
    RADIR_INTERNAL_CALL(void (*)(AnimationCurve*), "RadirEngine.AnimationCurve::Cleanup()")(this);
}

RADIR_MANAGED_CLASS(AnimationCurve, managed::Object, "RadirEngine", "AnimationCurve")
{
    RADIR_FIELD(m_Ptr).Internal();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Finalize).Override().Family();
}
} // namespace RadirEngine

#include "ScriptApi/Animation/AnimationCurve.h"

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/ThrownException.h"

namespace RadirEngine
{
namespace
{
// The base class's finalizer, called non-virtually as a managed base call is; System.Object has
// none to run.
void RunBaseFinalizer(AnimationCurve* curve)
{
    if (const managed::Method* finalizer = managed::ClassOf<AnimationCurve>()->GetParent()->GetFinalizer())
        finalizer->InvokeRaising(curve, nullptr);
}
} // namespace

void AnimationCurve::Finalize()
{
    try
    {
        Cleanup();
    }
    catch (const managed::ThrownException&)
    {
        RunBaseFinalizer(this);
        throw;
    }
    RunBaseFinalizer(this);
}

float AnimationCurve::Evaluate(float time)
{
    return RADIR_INTERNAL_CALL(float (*)(AnimationCurve*, float), "RadirEngine.AnimationCurve::Evaluate(System.Single)")(
        this, time);
}

AnimationCurve* AnimationCurve::MakeEaseCurve(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    auto* keys = managed::ArrayOf<Keyframe>::New(2);
    keys->Data()[0] = Keyframe {timeStart, valueStart, 0.0f, 0.0f};
    keys->Data()[1] = Keyframe {timeEnd, valueEnd, 0.0f, 0.0f};
    auto* curve = static_cast<AnimationCurve*>(managed::NewObject(managed::ClassOf<AnimationCurve>()));
    curve->ConstructWithKeys(keys);
    return curve;
}

void AnimationCurve::Init(managed::ArrayOf<Keyframe>* keys)
{
    RADIR_INTERNAL_CALL(void (*)(AnimationCurve*, managed::Array*), "RadirEngine.AnimationCurve::Init(RadirEngine.Keyframe[])")(
        this, keys);
}

void AnimationCurve::Cleanup()
{
    RADIR_INTERNAL_CALL(void (*)(AnimationCurve*), "RadirEngine.AnimationCurve::Cleanup()")(this);
}

RADIR_MANAGED_CLASS(AnimationCurve, managed::Object, "RadirEngine", "AnimationCurve")
{
    builder.Sealed();
    RADIR_FIELD(m_Ptr).Internal();
    RADIR_CONSTRUCTOR(ConstructWithKeys);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Finalize).Override().Family();
    RADIR_METHOD(Evaluate);
    RADIR_METHOD(MakeEaseCurve);
    RADIR_METHOD(Init).Private();
    RADIR_METHOD(Cleanup).Private();
}
} // namespace RadirEngine

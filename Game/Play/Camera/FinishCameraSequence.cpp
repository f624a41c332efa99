/*
 * Runs the finish effect as a coroutine in which curves drive the overlay's alpha, the time scale,
 * the camera's field of view and roll, and the finish object's scale. Awake and Start collect the
 * scene objects; Play then creates a FinishSequenceRun, which calls Begin once, Apply on each step
 * and Finish at the end. The run holds only its step, owner and callback. Elapsed time and base
 * values live in the component, so runs must not overlap.
 */
#include "Game/Play/Camera/FinishCameraSequence.h"

#include "Game/Flow/DescribeEnumerator.h"
#include "Game/Flow/LevelReferences.h"
#include "Game/GameNames.h"
#include "Game/Play/Level/LevelLayout.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Binding/ScriptCast.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/YieldInstructions.h"

namespace Game
{
namespace
{
using RadirEngine::Color;
using RadirEngine::Object;
using RadirEngine::Vector3;

enum RunSteps : int32_t
{
    kRunStarting = 0,
    kRunning = 1,
    kRunDone = 2,
};

// A curve that was not assigned raises a managed null-reference error instead of being
// dereferenced.
float CurveAt(RadirEngine::AnimationCurve* curve, float t)
{
    if (curve == nullptr)
        managed::RaiseNullReference();
    return curve->Evaluate(t);
}
} // namespace

void FinishCameraSequence::Construct()
{
    duration = kDefaultDuration;
}

void FinishCameraSequence::Awake()
{
    timeControl = TimeControl::get_Instance();
}

void FinishCameraSequence::Start()
{
    LevelReferences* references = SceneSetup::Present(LevelReferences::get_Instance());
    camera = references->levelCamera;
    follower = RadirEngine::AsType<CameraTargetFollower>(references->cameraTarget);
    LevelLayout* layout = SceneSetup::Present(LevelLayout::get_Instance());
    finishTransform = SceneSetup::Present(layout->finishTrigger)->get_transform();
}

void FinishCameraSequence::Play(Callback* onDone)
{
    SceneSetup::Present(overlayRoot)->SetActive(true);
    auto* run = managed::New<FinishSequenceRun>();
    run->owner = this;
    run->onDone = onDone;
    StartCoroutine(reinterpret_cast<managed::IEnumerator*>(run));
}

// The base values are taken once per run, so Apply multiplies the starting values and its factors
// do not compound from step to step.
void FinishCameraSequence::Begin()
{
    elapsed = 0.0f;
    baseFieldOfView = SceneSetup::Present(camera)->get_fieldOfView();
    baseScale = SceneSetup::Present(finishTransform)->get_localScale();
    CameraTargetFollower* placed = SceneSetup::Present(follower);
    placed->offset = kFinishOffset;
    placed->Snap();
}

void FinishCameraSequence::Apply()
{
    // With duration 2 and 0.5 elapsed, the curves are read at 0.25. The first step reads them at
    // 0, and the last stays below 1.
    progress = elapsed / duration;
    const float t = progress;
    SceneSetup::Present(overlay)->SetColor(Color {1.0f, 1.0f, 1.0f, CurveAt(alphaCurve, t)});
    SceneSetup::Present(timeControl)->SetTimeScale(CurveAt(timeScaleCurve, t));
    camera->set_fieldOfView(baseFieldOfView * CurveAt(fovCurve, t));
    // The roll curve counts full turns: a value of 0.25 rolls the camera by 90 degrees.
    camera->get_transform()->set_localRotation(
        RadirEngine::Quaternion::FromEulerDegrees(0.0f, 0.0f, CurveAt(rollCurve, t) * 360.0f));
    const float scale = CurveAt(scaleCurve, t);
    finishTransform->set_localScale(Vector3 {baseScale.x * scale, baseScale.y * scale, 1.0f});
    // Unscaled time keeps the sequence advancing at real speed while its own curve slows or stops
    // game time.
    elapsed += RadirEngine::Time::get_unscaledDeltaTime();
}

// Field of view, roll and finish scale keep the values of the last Apply; only the time scale and
// overlay are set here. The callback may be null.
void FinishCameraSequence::Finish(Callback* onDone)
{
    SceneSetup::Present(timeControl)->ResetTimeScale();
    SceneSetup::Present(overlay)->SetColor(Color {1.0f, 1.0f, 1.0f, 1.0f});
    if (onDone != nullptr)
        onDone->Invoke();
}

bool FinishSequenceRun::MoveNext()
{
    if (step == kRunStarting)
    {
        owner->Begin();
        step = kRunning;
    }
    if (step != kRunning)
        return false;
    // A duration of zero or less goes straight to Finish, so Apply never divides by zero.
    if (owner->elapsed < owner->duration)
    {
        owner->Apply();
        return true;
    }
    // Marked done before the callback runs, so a further MoveNext cannot call Finish twice.
    step = kRunDone;
    owner->Finish(onDone);
    return false;
}

managed::Object* FinishSequenceRun::get_Current()
{
    // While running, each step waits for the end of the frame; before the start and after the end
    // there is nothing to wait for.
    return step == kRunning ? managed::New<RadirEngine::WaitForEndOfFrame>() : nullptr;
}

void FinishSequenceRun::Reset()
{
    managed::Raise(managed::ClassOf<managed::NotSupportedException>(), "A finishing sequence cannot be restarted.");
}

RADIR_MANAGED_CLASS(FinishCameraSequence, RadirEngine::MonoBehaviour, kGameNamespace, "FinishCameraSequence")
{
    RADIR_FIELD(overlay);
    RADIR_FIELD(overlayRoot);
    RADIR_FIELD(timeScaleCurve);
    RADIR_FIELD(alphaCurve);
    RADIR_FIELD(fovCurve);
    RADIR_FIELD(scaleCurve);
    RADIR_FIELD(rollCurve);
    RADIR_FIELD(duration);
    RADIR_FIELD(camera).Private();
    RADIR_FIELD(follower).Private();
    RADIR_FIELD(finishTransform).Private();
    RADIR_FIELD(timeControl).Private();
    RADIR_FIELD(elapsed).Private();
    RADIR_FIELD(baseFieldOfView).Private();
    RADIR_FIELD(baseScale).Private();
    RADIR_FIELD(progress).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Play);
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(Begin).Private();
    RADIR_METHOD(Apply).Private();
    RADIR_METHOD(Finish).Private();
}

RADIR_MANAGED_CLASS(FinishSequenceRun, managed::Object, kGameNamespace, "FinishSequenceRun")
{
    DescribeEnumerator(builder);
    RADIR_FIELD(owner).Private();
    RADIR_FIELD(onDone).Private();
    RADIR_FIELD(step).Private();
}
} // namespace Game

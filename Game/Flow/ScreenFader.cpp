/*
 * Runs a fade to black as a coroutine whose state lives in a sequence object of its own, not in
 * the fader. FadeOut shows the overlay at alpha 0 and starts a sequence that holds the callback,
 * the duration and the effect flag. The sequence then walks through its steps, reaching the
 * fader's curves, image and time control through its owner. Start has to come first, because it
 * fetches the time control that a fade resets when it ends.
 */
#include "Game/Flow/ScreenFader.h"

#include "Game/Flow/DescribeEnumerator.h"
#include "Game/Flow/LevelReferences.h"
#include "Game/GameNames.h"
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
using RadirEngine::Time;

// The steps only move forward. MoveNext stores the step before it returns, so the next call
// resumes there.
enum FadeSteps : int32_t
{
    kFadeStarting = 0,
    kFading = 1,
    kBlack = 2,
    kFadeDone = 3,
};

void Colour(RadirEngine::UI::Graphic* image, float alpha)
{
    SceneSetup::Present(image)->SetColor(Color {0.0f, 0.0f, 0.0f, alpha});
}

float CurveAt(RadirEngine::AnimationCurve* curve, float t)
{
    if (curve == nullptr)
        managed::RaiseNullReference();
    return curve->Evaluate(t);
}
} // namespace

void ScreenFader::Start()
{
    LevelReferences* references = LevelReferences::get_Instance();
    if (Object::op_Implicit(references))
        shakeSource = RadirEngine::AsType<Shaker>(references->cameraShaker);
    timeControl = TimeControl::get_Instance();
}

// Each call makes a new sequence, so overlapping fades keep separate clocks and callbacks but
// write to the same image and time scale.
void ScreenFader::FadeOut(bool withEffect, Callback* onDone, float duration)
{
    SceneSetup::Present(root)->SetActive(true);
    Colour(image, 0.0f);
    auto* sequence = managed::New<ScreenFadeSequence>();
    sequence->owner = this;
    sequence->onDone = onDone;
    sequence->duration = duration;
    sequence->withEffect = withEffect;
    StartCoroutine(reinterpret_cast<managed::IEnumerator*>(sequence));
}

bool ScreenFadeSequence::MoveNext()
{
    switch (step)
    {
    case kFadeStarting:
        // A level without the camera shaker fades without the shake.
        if (withEffect && RadirEngine::Object::op_Implicit(owner->shakeSource))
            owner->shakeSource->ShakeEvenly(
                ScreenFader::kShakeSeconds, ScreenFader::kShakeAmplitude, ScreenFader::kShakeFrequency);
        // Taken once. The fall-through handles the first frame in the same call, and a duration of
        // 0 or less goes straight to black without reaching the division below.
        start = Time::get_unscaledTime();
        [[fallthrough]];
    case kFading:
    {
        const float elapsed = Time::get_unscaledTime() - start;
        if (elapsed < duration)
        {
            // With a duration of 0.5, 0.2 s elapsed gives t = 0.4. The test above is strict, so t
            // stays below 1 and the end state has to be set separately after this block.
            const float t = elapsed / duration;
            Colour(owner->image, CurveAt(owner->alphaCurve, t));
            if (withEffect)
                SceneSetup::Present(owner->timeControl)->SetTimeScale(CurveAt(owner->timeScaleCurve, t));
            step = kFading;
            return true;
        }
        // Done with or without the effect. The exact end values make the result independent of the
        // last samples taken from the curves.
        SceneSetup::Present(owner->timeControl)->ResetTimeScale();
        Colour(owner->image, 1.0f);
        step = kBlack;
        return true;
    }
    case kBlack:
        // The step moves on before the callback runs, so a further MoveNext, even from inside the
        // callback, returns false and cannot invoke it twice.
        step = kFadeDone;
        if (onDone != nullptr)
            onDone->Invoke();
        return false;
    default:
        return false;
    }
}

managed::Object* ScreenFadeSequence::get_Current()
{
    // These are the two steps MoveNext leaves behind when it returns true.
    return step == kFading || step == kBlack ? managed::New<RadirEngine::WaitForEndOfFrame>() : nullptr;
}

void ScreenFadeSequence::Reset()
{
    managed::Raise(managed::ClassOf<managed::NotSupportedException>(), "A screen fade cannot be restarted.");
}

RADIR_MANAGED_CLASS(ScreenFader, RadirEngine::MonoBehaviour, kGameNamespace, "ScreenFader")
{
    RADIR_FIELD(image);
    RADIR_FIELD(root);
    RADIR_FIELD(timeScaleCurve);
    RADIR_FIELD(alphaCurve);
    RADIR_FIELD(timeControl).Private();
    RADIR_FIELD(shakeSource).Private();
    RADIR_METHOD(FadeOut);
    RADIR_METHOD(Start).Private();
}

RADIR_MANAGED_CLASS(ScreenFadeSequence, managed::Object, kGameNamespace, "ScreenFadeSequence")
{
    DescribeEnumerator(builder);
    RADIR_FIELD(owner).Private();
    RADIR_FIELD(onDone).Private();
    RADIR_FIELD(duration).Private();
    RADIR_FIELD(start).Private();
    RADIR_FIELD(withEffect).Private();
    RADIR_FIELD(step).Private();
}
} // namespace Game

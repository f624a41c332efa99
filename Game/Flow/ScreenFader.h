#pragma once

#include "Game/Play/Effects/Shaker.h"
#include "Game/Play/TimeControl.h"
#include "ScriptApi/Animation/AnimationCurve.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/Widgets/Graphics/Graphic.h"

#include <cstdint>

namespace Game
{
// Darkens a level's screen to black before the scene is left, optionally with a camera shake and
// a slow-motion curve, then calls back. The fade runs on unscaled time, so it completes while the
// curve or a pause holds the game's time; the screen stays black until the scene changes.
struct ScreenFader : RadirEngine::MonoBehaviour
{
    using Callback = RadirEngine::Events::EventAction<>;

    static constexpr float kShakeSeconds = 0.2f;
    static constexpr float kShakeAmplitude = 0.08f;
    static constexpr float kShakeFrequency = 75.0f;

    RadirEngine::UI::Graphic* image;
    RadirEngine::GameObject* root;
    RadirEngine::AnimationCurve* timeScaleCurve;
    RadirEngine::AnimationCurve* alphaCurve;
    TimeControl* timeControl;
    Shaker* shakeSource;

    // `onDone` may be null. A second fade during one runs beside it.
    void FadeOut(bool withEffect, Callback* onDone, float duration);

    void Start();
};
RADIR_MANAGED_TYPE(ScreenFader);

// One fade: per frame the alpha (and with the effect the time scale) from the curves at the
// progress, then the time scale back to 1, opaque black, one more frame, the callback.
struct ScreenFadeSequence : managed::Object
{
    ScreenFader* owner;
    ScreenFader::Callback* onDone;
    float duration;
    float start;
    bool withEffect;
    int32_t step;

    bool MoveNext();
    managed::Object* get_Current();
    void Reset();
};
RADIR_MANAGED_TYPE(ScreenFadeSequence);
} // namespace Game

#pragma once

#include "ScriptApi/Animation/AnimationCurve.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector2.h"

namespace Game
{
// Shakes its transform's local position with two sines whose amplitude follows a curve over the
// shake, then puts it back at the origin and disables itself until the next shake.
struct Shaker : RadirEngine::MonoBehaviour
{
    // The vertical sine runs this much faster, so the path is no straight line.
    static constexpr float kVerticalRatio = 1.3f;
    static constexpr float kMaxPhase = 10.0f;

    bool useUnscaledTime;
    RadirEngine::AnimationCurve* curve;
    float elapsed;
    float duration;
    RadirEngine::Vector2 amplitude;
    float frequency;
    float phase;

    void Shake(float shakeDuration, RadirEngine::Vector2 shakeAmplitude, float shakeFrequency);
    void ShakeEvenly(float shakeDuration, float shakeAmplitude, float shakeFrequency)
    {
        Shake(shakeDuration, {shakeAmplitude, shakeAmplitude}, shakeFrequency);
    }

    void Awake() { set_enabled(false); }
    void Update();
};
RADIR_MANAGED_TYPE(Shaker);
} // namespace Game

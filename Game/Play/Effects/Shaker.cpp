#include "Game/Play/Effects/Shaker.h"

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Random.h"

#include <cmath>

namespace Game
{
void Shaker::Shake(float shakeDuration, RadirEngine::Vector2 shakeAmplitude, float shakeFrequency)
{
    elapsed = 0.0f;
    duration = shakeDuration;
    amplitude = shakeAmplitude;
    frequency = shakeFrequency;
    phase = RadirEngine::Random::Range(0.0f, kMaxPhase);
    set_enabled(true);
}

// A shake of no duration still sets its offset once before it returns to the origin.
void Shaker::Update()
{
    // The curve is set in the scene; without one the frame raises as the call on null would.
    if (curve == nullptr)
        managed::RaiseNullReference();
    const float strength = curve->Evaluate(elapsed / duration);
    const float x = amplitude.x * strength * std::sin(frequency * elapsed + phase);
    const float y = amplitude.y * strength * std::sin(phase + frequency * elapsed * kVerticalRatio);
    RadirEngine::Transform* own = get_transform();
    own->set_localPosition({x, y, 0.0f});
    elapsed += useUnscaledTime ? RadirEngine::Time::get_unscaledDeltaTime() : RadirEngine::Time::get_deltaTime();
    if (elapsed >= duration)
    {
        own->set_localPosition(RadirEngine::Vector3::ZeroVector());
        set_enabled(false);
    }
}

RADIR_MANAGED_CLASS(Shaker, RadirEngine::MonoBehaviour, kGameNamespace, "Shaker")
{
    RADIR_FIELD(useUnscaledTime);
    RADIR_FIELD(curve);
    RADIR_FIELD(elapsed).Private();
    RADIR_FIELD(duration).Private();
    RADIR_FIELD(amplitude).Private();
    RADIR_FIELD(frequency).Private();
    RADIR_FIELD(phase).Private();
    RADIR_METHOD(Shake);
    RADIR_METHOD_AS("Shake", &Shaker::ShakeEvenly);
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Update).Private();
}
} // namespace Game

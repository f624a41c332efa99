/*
 * Offsets the object around the local position recorded in Awake for as long as time is left.
 * AddShake adds time and enables the component; Update counts down, moves the object, and at the
 * end puts it back and disables itself, so no update runs between shakes.
 */
#include "Game/Play/Camera/NoiseShake.h"

#include "Game/GameNames.h"
#include "Game/Play/Procedural/FractalNoise.h"
#include "ScriptApi/Core/Time.h"

#include <algorithm>

namespace Game
{
using RadirEngine::Vector3;

void NoiseShake::Construct()
{
    amplitude = 0.2f;
    noiseSpeed = 0.2f;
    maxTime = 1.0f;
}

void NoiseShake::Awake()
{
    cachedTransform = get_transform();
    basePosition = cachedTransform->get_localPosition();
}

void NoiseShake::OnDisable()
{
    if (cachedTransform != nullptr)
        cachedTransform->set_localPosition(basePosition);
}

void NoiseShake::Update()
{
    remaining -= RadirEngine::Time::get_deltaTime();
    if (remaining <= 0.0f)
    {
        cachedTransform->set_localPosition(basePosition);
        set_enabled(false);
        return;
    }
    const Vector3 v = FractalNoise::NoiseVector(noiseSpeed);
    // Subtracting 0.5 centres the noise, and adding to basePosition rather than the current place
    // avoids drift: v.x 0.75 at amplitude 0.2 shifts x by 0.05.
    cachedTransform->set_localPosition(
        Vector3::op_Addition(basePosition, {(v.x - 0.5f) * amplitude, (v.y - 0.5f) * amplitude, 0.0f}));
}

void NoiseShake::AddShake(float seconds)
{
    if (seconds <= 0.0f)
        return;
    set_enabled(true);
    // With maxTime 1, adding 0.2 to a remaining 0.9 gives 1, not 1.1.
    remaining = std::min(remaining + seconds, maxTime);
}

RADIR_MANAGED_CLASS(NoiseShake, RadirEngine::MonoBehaviour, kGameNamespace, "NoiseShake")
{
    RADIR_FIELD(amplitude);
    RADIR_FIELD(noiseSpeed);
    RADIR_FIELD(maxTime);
    RADIR_FIELD(cachedTransform).Private();
    RADIR_FIELD(basePosition).Private();
    RADIR_FIELD(remaining).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(OnDisable).Private();
    RADIR_METHOD(Update).Private();
    RADIR_METHOD(AddShake);
}

} // namespace Game

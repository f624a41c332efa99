/*
 * Offsets an object upward from its starting local position by the audio meter's level, shifted,
 * scaled and clamped. Start takes the position, the meter and a random scale once; Update only
 * reads them.
 */
#include "Game/Play/Effects/MusicBounce.h"

#include "Game/GameNames.h"
#include "Game/Play/Motion/BehaviourToggleGroup.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Random.h"

namespace Game
{
// Checks for a group on the behaviour's own object. SampleBar calls this too.
void DisableUnderToggleGroup(RadirEngine::MonoBehaviour* behaviour)
{
    if (behaviour->GetComponent<BehaviourToggleGroup>() != nullptr)
        behaviour->set_enabled(false);
}

void MusicBounce::Construct()
{
    baseScale = 1.0f;
    maxHeight = 1.0f;
}

void MusicBounce::Awake()
{
    // Done in Awake, before Start, so a disabled bounce takes its starting position and scale only
    // once it is first enabled.
    DisableUnderToggleGroup(this);
}

void MusicBounce::Start()
{
    cachedTransform = get_transform();
    startPosition = cachedTransform->get_localPosition();
    meter = AudioLevelMeter::get_Instance();
    // A base of 1 with a jitter of 0.4 gives a scale between 0.8 and 1.2, kept from then on.
    scale = baseScale + RadirEngine::Random::Range(-scaleJitter * 0.5f, scaleJitter * 0.5f);
}

void MusicBounce::Update()
{
    if (meter == nullptr)
        return;
    const float height = RadirEngine::Mathf::ClampFloat((meter->get_Level() + offset) * scale, minHeight, maxHeight);
    cachedTransform->set_localPosition(RadirEngine::Vector3::op_Addition(startPosition, {0.0f, height, 0.0f}));
}

RADIR_MANAGED_CLASS(MusicBounce, RadirEngine::MonoBehaviour, kGameNamespace, "MusicBounce")
{
    RADIR_FIELD(baseScale);
    RADIR_FIELD(scaleJitter);
    RADIR_FIELD(offset);
    RADIR_FIELD(minHeight);
    RADIR_FIELD(maxHeight);
    RADIR_FIELD(cachedTransform).Private();
    RADIR_FIELD(startPosition).Private();
    RADIR_FIELD(meter).Private();
    RADIR_FIELD(scale).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(Update).Private();
    RADIR_METHOD(OnBecameVisible).Private();
    RADIR_METHOD(OnBecameInvisible).Private();
}
} // namespace Game

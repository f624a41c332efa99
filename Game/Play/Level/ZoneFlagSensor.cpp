/*
 * Looks for zones around its own position each fixed step, merges their flags and compares the
 * result with the last one. Awake must run first, as it makes the result array and caches the
 * transform. Other code can read Flags at will or subscribe to FlagsChanged.
 */
#include "Game/Play/Level/ZoneFlagSensor.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/Level/ZoneFlags.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
void ZoneFlagSensor::Construct()
{
    radius = 0.12f;
}

void ZoneFlagSensor::add_FlagsChanged(FlagsHandler* handler)
{
    FlagsChanged = CombinedHandler(FlagsChanged, handler, true);
}

void ZoneFlagSensor::remove_FlagsChanged(FlagsHandler* handler)
{
    FlagsChanged = CombinedHandler(FlagsChanged, handler, false);
}

void ZoneFlagSensor::Awake()
{
    cachedTransform = get_transform();
    // Made once and refilled by each query, so polling creates no new array.
    results = RadirEngine::Collider2DArray::New(kResultCount);
}

// A zone collider without ZoneFlags adds nothing.
void ZoneFlagSensor::FixedUpdate()
{
    if (results == nullptr || !SceneSetup::IsLive(cachedTransform))
        return;
    const RadirEngine::Vector3 position = cachedTransform->get_position();
    const int32_t found = RadirEngine::Physics2D::OverlapCircleNonAlloc(
        RadirEngine::Vector2 {position.x, position.y}, radius, results, layerMask.m_Mask);
    int32_t combined = 0;
    // Only the first `found` slots belong to this query; later ones may still hold colliders from
    // an earlier step. The second bound keeps the index inside the array.
    for (int32_t i = 0; i < found && i < kResultCount; ++i)
    {
        RadirEngine::Collider2D* collider = (*results)[size_t(i)];
        ZoneFlags* zone = SceneSetup::IsLive(collider) ? collider->GetComponent<ZoneFlags>() : nullptr;
        // Overlapping zones combine: flags 1 and 4 give 5, while two zones with flag 1 still give
        // 1.
        if (SceneSetup::IsLive(zone))
            combined |= zone->flags;
    }
    const int32_t previous = flags;
    // Stored before the event is raised, so a handler that calls Flags sees the new value. Leaving
    // the last zone gives 0, which is reported like any other change.
    flags = combined;
    if (combined != previous && FlagsChanged != nullptr)
        FlagsChanged->Invoke(combined);
}

RADIR_MANAGED_CLASS(ZoneFlagSensor, RadirEngine::MonoBehaviour, kGameNamespace, "ZoneFlagSensor")
{
    RADIR_FIELD(layerMask);
    RADIR_FIELD(radius);
    RADIR_FIELD(flags).Private();
    RADIR_FIELD(results).Private();
    RADIR_FIELD(cachedTransform).Private();
    RADIR_FIELD(FlagsChanged).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Flags);
    RADIR_METHOD(add_FlagsChanged);
    RADIR_METHOD(remove_FlagsChanged);
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(FixedUpdate).Private();
}
} // namespace Game

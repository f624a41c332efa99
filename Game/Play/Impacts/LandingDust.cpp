/*
 * Answers each new runner contact with dust and debris. Start subscribes to the contact tracker,
 * and OnContactAdded works out a single impact speed from the velocity and the contact normal and
 * hands it to both effects. Either effect may be absent without stopping the other.
 */
#include "Game/Play/Impacts/LandingDust.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Game
{
using RadirEngine::Vector2;
using RadirEngine::Vector3;

int32_t LandingDust::DustCount(float impact)
{
    // An impact of 3 gives 4 particles; 2 or less gives 0, raised to the minimum of 2 below, and
    // from 3.5 on the maximum of 6 is reached.
    const float count = std::floor(std::max(impact - kDustThreshold, 0.0f) * kDustPerImpact);
    // The limit is applied before the cast as well, so that a huge float never has to fit the
    // integer.
    return std::clamp(static_cast<int32_t>(std::min(count, float(kMaxDust))), kMinDust, kMaxDust);
}

void LandingDust::Start()
{
    if (SceneSetup::Require(contacts, this, "contacts"))
        contacts->add_ContactAdded(HandlerOf<ContactTracker::AddedHandler>(this, "OnContactAdded", 3));
}

void LandingDust::OnContactAdded(ContactRecord* record, int32_t, Vector2 velocity)
{
    if (record == nullptr)
        return;
    const Vector3 point {record->point.x, record->point.y, 0.0f};
    const Vector3 normal {record->normal.x, record->normal.y, 0.0f};
    // Landing on a level floor at (5, -3) gives -3, an impact of 3: sideways speed does not count,
    // and the sign is dropped below.
    const float along = velocity.x * normal.x + velocity.y * normal.y;
    // NaN stays NaN through the clamp's comparisons: it counts as no impact.
    const float impact = std::isnan(along) ? 0.0f : std::clamp(std::fabs(along), 0.0f, kMaxImpact);
    if (SceneSetup::IsLive(dust))
    {
        dust->get_transform()->set_position(point);
        dust->Emit(DustCount(impact));
    }
    if (SceneSetup::IsLive(debris))
    {
        // Without a live colour mode the 0 makes Burst use mode1Prefab, as it does for every mode
        // but 2.
        const int32_t mode = SceneSetup::IsLive(colourMode) ? colourMode->Mode() : 0;
        debris->Burst(mode, point, normal, impact, velocity);
    }
}

RADIR_MANAGED_CLASS(LandingDust, RadirEngine::MonoBehaviour, kGameNamespace, "LandingDust")
{
    RADIR_FIELD(colourMode);
    RADIR_FIELD(contacts);
    RADIR_FIELD(dust);
    RADIR_FIELD(debris);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnContactAdded).Private();
}
} // namespace Game

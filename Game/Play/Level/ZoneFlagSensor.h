#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Physics/Physics2D.h"

#include <cstdint>

namespace Game
{
// Polls a small circle around the runner each fixed step for zone colliders and reports the OR
// of their flags once per change. At most ten zones are seen at once.
struct ZoneFlagSensor : RadirEngine::MonoBehaviour
{
    static constexpr int32_t kResultCount = 10;

    using FlagsHandler = RadirEngine::Events::EventAction<int32_t>;

    RadirEngine::LayerMask layerMask;
    float radius;
    int32_t flags;
    RadirEngine::Collider2DArray* results;
    RadirEngine::Transform* cachedTransform;
    FlagsHandler* FlagsChanged;

    void Construct();
    int32_t Flags() const { return flags; }
    void add_FlagsChanged(FlagsHandler* handler);
    void remove_FlagsChanged(FlagsHandler* handler);

    void Awake();
    void FixedUpdate();
};
RADIR_MANAGED_TYPE(ZoneFlagSensor);
} // namespace Game

#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/Physics2D.h"
#include "ScriptApi/Rendering/Projector.h"

#include <cstdint>

namespace Game
{
// A blob shadow over the runner: the projector sits a little above it and reaches down to the
// ground found by a short ray (to y 0 when there is none within reach).
struct ShadowProjector : RadirEngine::MonoBehaviour
{
    static constexpr float kRayLength = 5.0f;
    static constexpr float kHeight = 0.52f;
    static constexpr float kMargin = 0.1f;

    RadirEngine::Transform* target;
    RadirEngine::Projector* projector;
    int32_t groundMask;
    RadirEngine::RaycastHit2DArray* hits;

    void Construct() { hits = RadirEngine::RaycastHit2DArray::New(1); }
    void Update();
};
RADIR_MANAGED_TYPE(ShadowProjector);
} // namespace Game

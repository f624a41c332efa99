#pragma once

#include "Game/Play/Motion/BehaviourToggleGroup.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
// Lays the links on a straight line between a fixed top point and a point fixed on a moving
// target, every frame while enabled: while its visibility source is in view. Links run from the
// bottom one to the top one.
struct HangingChain : RadirEngine::MonoBehaviour
{
    managed::ArrayOf<RadirEngine::Transform*>* links;
    float topGap;
    float bottomGap;
    RadirEngine::Transform* target;
    RadirEngine::Vector3 topPoint;
    RadirEngine::Vector3 bottomLocal;

    void Construct();
    void Attach(RadirEngine::Transform* followed, BehaviourToggleGroup* visibilitySource);
    void SetEnabled(bool value) { set_enabled(value); }
    void Update();

    // Link i of n between the bottom point and the top point; a single link sits at the top
    // point, where the chain hangs from.
    static RadirEngine::Vector3 LinkPosition(
        RadirEngine::Vector3 bottom, RadirEngine::Vector3 top, int32_t index, int32_t count);
};
RADIR_MANAGED_TYPE(HangingChain);
} // namespace Game

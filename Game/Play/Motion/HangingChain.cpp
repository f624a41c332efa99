/*
 * Spaces links evenly on a straight line between a fixed top point and a bottom point that moves
 * with the followed transform. Attach must run first, with this object already in place, because
 * it works out both ends; until then Update has no target and does nothing.
 */
#include "Game/Play/Motion/HangingChain.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
using RadirEngine::Vector3;

void HangingChain::Construct()
{
    topGap = 0.2f;
    bottomGap = 0.1f;
}

void HangingChain::Attach(RadirEngine::Transform* followed, BehaviourToggleGroup* visibilitySource)
{
    target = followed;
    RadirEngine::Transform* own = get_transform();
    // Taken once in world space, so the top stays put if this object moves later. The default gaps
    // place it at local y -0.3.
    topPoint = own->TransformPoint(Vector3 {0.0f, -topGap - bottomGap, 0.0f});
    if (SceneSetup::Require(target, this, "target"))
    {
        const Vector3 bottom = Vector3::op_Addition(own->get_position(), Vector3 {0.0f, -bottomGap, 0.0f});
        // Stored in the target's local space, so that TransformPoint in Update carries it along as
        // the target moves or turns.
        bottomLocal = target->InverseTransformPoint(bottom);
    }
    // SetEnabled is bound by name with one argument, so it must stay registered below. The chain
    // still follows its target without a visibility source.
    if (SceneSetup::Require(visibilitySource, this, "visibilitySource"))
        visibilitySource->add_VisibilityChanged(
            HandlerOf<BehaviourToggleGroup::VisibilityHandler>(this, "SetEnabled", 1));
}

// With one link the usual step divides by zero (n - 1); that link takes the anchor point.
Vector3 HangingChain::LinkPosition(Vector3 bottom, Vector3 top, int32_t index, int32_t count)
{
    if (count == 1)
        return top;
    // Five links sit at 0, 0.25, 0.5, 0.75 and 1 of the way: the first on the bottom point, the
    // last on the top.
    return Vector3::op_Addition(
        bottom, Vector3::op_Multiply(Vector3::op_Subtraction(top, bottom), float(index) / float(count - 1)));
}

void HangingChain::Update()
{
    if (links == nullptr || !SceneSetup::IsLive(target))
        return;
    const int32_t count = int32_t(links->GetLength());
    const Vector3 bottom = target->TransformPoint(bottomLocal);
    for (int32_t i = 0; i < count; ++i)
    {
        RadirEngine::Transform* link = (*links)[size_t(i)];
        // A missing link still counts toward the spacing, so it leaves a gap and the others keep
        // their places.
        if (SceneSetup::IsLive(link))
            link->set_position(LinkPosition(bottom, topPoint, i, count));
    }
}

RADIR_MANAGED_CLASS(HangingChain, RadirEngine::MonoBehaviour, kGameNamespace, "HangingChain")
{
    RADIR_FIELD(links);
    RADIR_FIELD(topGap);
    RADIR_FIELD(bottomGap);
    RADIR_FIELD(target).Private();
    RADIR_FIELD(topPoint).Private();
    RADIR_FIELD(bottomLocal).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Attach);
    RADIR_METHOD(SetEnabled);
    RADIR_METHOD(Update).Private();
    RADIR_METHOD(LinkPosition);
}
} // namespace Game

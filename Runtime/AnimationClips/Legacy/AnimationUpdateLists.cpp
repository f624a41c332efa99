#include "Runtime/AnimationClips/Legacy/AnimationUpdateLists.h"

#include "Runtime/AnimationClips/Legacy/Animation.h"
#include "Runtime/AnimationClips/Legacy/AnimationStateNetworkProvider.h"
#include "Runtime/CoreServices/Memory/LabelledNew.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
AnimationUpdateLists* gAnimationUpdateLists = nullptr;
}

void CreateAnimationUpdateLists()
{
    if (gAnimationUpdateLists == nullptr)
        gAnimationUpdateLists = NewLabelled<AnimationUpdateLists>(kMemAnimation);
    // The spare slot holds the same function: the loop never calls it, but a reader of the
    // hook record sees what the module publishes.
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.AnimationUpdate = &UpdateAnimationLists;
    hooks.AnimationSpare = &UpdateAnimationLists;
    CreateAnimationStateNetworkProvider();
}

void DestroyAnimationUpdateLists()
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    if (hooks.AnimationUpdate == &UpdateAnimationLists)
        hooks.AnimationUpdate = nullptr;
    if (hooks.AnimationSpare == &UpdateAnimationLists)
        hooks.AnimationSpare = nullptr;
    DeleteLabelled(gAnimationUpdateLists, kMemAnimation);
    gAnimationUpdateLists = nullptr;
    DestroyAnimationStateNetworkProvider();
}

AnimationUpdateLists* GetAnimationUpdateLists()
{
    return gAnimationUpdateLists;
}

void UpdateAnimationLists()
{
    TimeManager* timeManager = GetTimeManagerPtr();
    if (gAnimationUpdateLists == nullptr || timeManager == nullptr)
        return;
    const double now = timeManager->GetCurTime();
    List<Animation>& list
        = timeManager->IsInFixedStep() ? gAnimationUpdateLists->fixedList : gAnimationUpdateLists->frameList;
    // Each component goes back to the real list before its update, so updates may leave or join
    // lists without breaking the walk.
    List<Animation> pending;
    while (!list.empty())
        pending.push_back(*list.First());
    while (!pending.empty())
    {
        ListNode<Animation>& node = *pending.First();
        list.push_back(node);
        node.GetOwner()->UpdateAnimation(now);
    }
}

/*
 * Advances the legacy Animation components linked into two process-wide lists, through a hook in
 * the player loop. Creation makes the lists and installs the hook; a hook call picks one list by
 * the time manager's step state and hands its components the same time value. Destruction takes
 * the hook out before the lists go.
 */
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
    GetPlayerLoopHooks().AnimationUpdate = &UpdateAnimationLists;
    CreateAnimationStateNetworkProvider();
}

void DestroyAnimationUpdateLists()
{
    // A hook that other code has installed in the meantime is left in place.
    if (GetPlayerLoopHooks().AnimationUpdate == &UpdateAnimationLists)
        GetPlayerLoopHooks().AnimationUpdate = nullptr;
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
    // Emptying the list first limits this call to the components linked at its start; one that
    // joins during an update waits for a later call.
    while (!list.empty())
        pending.push_back(*list.First());
    while (!pending.empty())
    {
        ListNode<Animation>& node = *pending.First();
        list.push_back(node);
        node.GetOwner()->UpdateAnimation(now);
    }
}

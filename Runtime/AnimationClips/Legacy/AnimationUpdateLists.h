#pragma once

#include "Runtime/ObjectModel/ListNode.h"

class Animation;

// The process-wide lists the player loop advances legacy Animations from: once per frame, or once
// per fixed step for those that animate physics. They exist while the Animation class is
// initialised; a component links and unlinks its own node.
//
// Threads: main thread only.
struct AnimationUpdateLists
{
    List<Animation> frameList;
    List<Animation> fixedList;
};

// Also publishes the network state provider and installs the animation update hook.
void CreateAnimationUpdateLists();
void DestroyAnimationUpdateLists();
// Null while the Animation class is not initialised.
AnimationUpdateLists* GetAnimationUpdateLists();
// The hook: the fixed list inside a fixed step, else the frame list, each at the current time.
void UpdateAnimationLists();

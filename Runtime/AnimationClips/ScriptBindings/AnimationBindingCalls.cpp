/*
 * Connects the script-side Animation class to its native component and manages the script wrappers
 * of animation states. Calls convert the script object to the component and forward to it. A state
 * keeps a GC handle to its wrapper and the wrapper keeps a raw pointer back, so creation and
 * release must handle both ends together.
 */
#include "Runtime/AnimationClips/ScriptBindings/AnimationBindingCalls.h"

#include "Runtime/AnimationClips/Legacy/Animation.h"
#include "Runtime/AnimationClips/Legacy/AnimationState.h"
#include "Runtime/AnimationClips/ScriptBindings/AnimationManagedClasses.h"
#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "ScriptApi/Animation/AnimationState.h"

namespace
{
Animation& AnimationSelf(ScriptingObjectPtr self)
{
    return *ScriptingObjectToNative<Animation>(self);
}

bool AnimationPlayDefaultAnimation(ScriptingObjectPtr self, int32_t mode)
{
    return AnimationSelf(self).PlayDefaultAnimation(mode);
}

ScriptingObjectPtr AnimationGetStateAtIndex(ScriptingObjectPtr self, int32_t index)
{
    Animation& animation = AnimationSelf(self);
    // Brings the state array up to date before the index is checked against it.
    animation.BuildAnimationStates();
    const dynamic_array<AnimationState*>& states = animation.GetStates();
    if (index < 0 || size_t(index) >= states.size())
        RaiseRadirException("Animation State out of bounds!");
    return AnimationStateToScriptingObject(*states[size_t(index)]);
}

int32_t AnimationGetStateCount(ScriptingObjectPtr self)
{
    return AnimationSelf(self).GetStateCount();
}
} // namespace

ScriptingObjectPtr AnimationStateToScriptingObject(AnimationState& state)
{
    if (state.scriptObject != 0)
    {
        if (ScriptingObjectPtr alive = ScriptingGCHandleGetTarget(state.scriptObject))
            return alive;
        // The handle's target is gone; freeing it here keeps it from leaking when a new one is
        // stored below.
        ScriptingGCHandleFree(state.scriptObject);
        state.scriptObject = 0;
    }
    ScriptingClassPtr klass = GetAnimationManagedClasses().animationState;
    if (klass == nullptr)
        return nullptr;
    ScriptingObjectPtr wrapper = ScriptingObjectNew(klass);
    // The pointer does not keep the state alive, so ReleaseAnimationStateWrapper has to run before
    // the state is destroyed.
    reinterpret_cast<RadirEngine::AnimationState*>(wrapper)->m_Ptr = &state;
    state.scriptObject = ScriptingGCHandleNewPinned(wrapper);
    return wrapper;
}

void ReleaseAnimationStateWrapper(AnimationState& state)
{
    if (state.scriptObject == 0)
        return;
    // Script code may still hold the wrapper; with a null pointer it no longer reaches a dead
    // state.
    if (ScriptingObjectPtr wrapper = ScriptingGCHandleGetTarget(state.scriptObject))
        reinterpret_cast<RadirEngine::AnimationState*>(wrapper)->m_Ptr = nullptr;
    ScriptingGCHandleFree(state.scriptObject);
    state.scriptObject = 0;
}

void RegisterAnimationComponentBindingCalls()
{
    static const InternalCallEntry calls[] = {
        RADIR_ENGINE_CALL("Animation::PlayDefaultAnimation", AnimationPlayDefaultAnimation),
        RADIR_ENGINE_CALL("Animation::GetStateAtIndex", AnimationGetStateAtIndex),
        RADIR_ENGINE_CALL("Animation::GetStateCount", AnimationGetStateCount),
    };
    ScriptingAddInternalCalls(calls);
}

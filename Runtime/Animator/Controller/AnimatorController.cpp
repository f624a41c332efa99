/*
 * Holds the serialized controller data together with its clips, behaviours and id-to-name table.
 * Transfer moves these fields, and the step after loading derives the clip bindings from them.
 * Controller constant and bindings are both built with the object's own allocator, so their
 * pointers are dropped whenever it is reset. Changes to a motion are passed on to the controller's
 * users.
 */
#include "Runtime/Animator/Controller/AnimatorController.h"

#include "Runtime/AnimationClips/Binding/AnimationSetBindings.h"
#include "Runtime/AnimationClips/Clip/AnimationClip.h"
#include "Runtime/AnimationCore/Constants/ControllerConstantField.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

RADIR_IMPLEMENT_OBJECT_CLASS(AnimatorController)
RADIR_IMPLEMENT_RUN_TRANSFER(AnimatorController)

namespace
{
constexpr int kAnimatorControllerVersion = 5;

void ForwardMotionChange(Object* receiver, int, MessageArgument&)
{
    // The static_cast relies on the callback being registered under this class's id only.
    static_cast<AnimatorController*>(receiver)->NotifyUsers(kDidModifyAnimatorController);
}
} // namespace

AnimatorController::AnimatorController(MemoryLabel label, ObjectCreationMode mode)
    : RuntimeAnimatorController(label, mode)
{
}

AnimatorController::~AnimatorController()
{
    // Repeats the work of CleanupBeforeDestroy, which is harmless after it because the containers
    // are then empty and the pointers null.
    m_StateMachineBehaviours.clear_dealloc();
    m_StateMachineBehaviourVectorDescription.Clear();
    m_TOS.clear();
    m_AnimationSetBindings = nullptr;
    m_Controller = nullptr;
    m_Allocator.Reset();
    m_AnimationClips.clear_dealloc();
}

void AnimatorController::InitializeClass()
{
    RegisterMessageCallback(kClassID, kDidModifyMotion, &ForwardMotionChange, 0);
    RegisterMessageCallback(kClassID, kDidDeleteMotion, &ForwardMotionChange, 0);
}

void AnimatorController::CleanupBeforeDestroy()
{
    // Both pointers refer to memory handed out through m_Allocator, so they are cleared before the
    // reset to leave none dangling. The base class cleanup comes last, once the derived state is
    // gone.
    m_Controller = nullptr;
    m_AnimationSetBindings = nullptr;
    m_TOS.clear();
    m_Allocator.Reset();
    m_AnimationClips.clear_dealloc();
    m_StateMachineBehaviours.clear_dealloc();
    m_StateMachineBehaviourVectorDescription.Clear();
    Super::CleanupBeforeDestroy();
}

void AnimatorController::OnAfterLoad(AwakeFromLoadMode /*mode*/)
{
    // Bindings that exist are kept, so a repeated call does not build a second set in the
    // allocator. Without a controller constant there is nothing to bind.
    if (m_AnimationSetBindings != nullptr || m_Controller == nullptr)
        return;
    UpdateClipDependencies();
    m_AnimationSetBindings = CreateAnimationSetBindings(m_Controller, m_AnimationClips, m_Allocator);
}

CoreString AnimatorController::StringFromID(uint32_t id) const
{
    const auto at = m_TOS.find(id);
    // An unknown id gives an empty string, not an error.
    return at != m_TOS.end() ? at->second : CoreString();
}

dynamic_array<int32_t> AnimatorController::GetAnimationClipInstanceIDs() const
{
    dynamic_array<int32_t> ids(m_AnimationClips.get_memory_label());
    ids.reserve(m_AnimationClips.size());
    // Each entry yields one id, so the result matches the clip list in length and order,
    // duplicates included.
    for (const PPtr<AnimationClip>& clip : m_AnimationClips)
        ids.push_back(clip.GetInstanceID());
    return ids;
}

template<class TransferFunction> void AnimatorController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kAnimatorControllerVersion);
    transfer.Align();
    // The order of these transfers is the order of the fields in a binary stream, so moving one
    // makes stored data unreadable. The allocator is passed along because reading creates the
    // constant in it.
    TransferControllerConstantFields(transfer, m_ControllerSize, m_Controller, m_Allocator, GetName());
    transfer.Transfer(m_TOS, "m_TOS");
    transfer.Transfer(m_AnimationClips, "m_AnimationClips");
    transfer.Transfer(m_StateMachineBehaviourVectorDescription, "m_StateMachineBehaviourVectorDescription");
    transfer.Transfer(m_StateMachineBehaviours, "m_StateMachineBehaviours");
    transfer.Align();
}

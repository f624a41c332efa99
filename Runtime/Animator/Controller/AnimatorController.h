#pragma once

#include "Runtime/AnimationCore/Constants/ControllerConstant.h"
#include "Runtime/AnimationCore/Memory/ChainedAllocator.h"
#include "Runtime/Animator/Controller/RuntimeAnimatorController.h"
#include "Runtime/Animator/Controller/StateMachineBehaviourVectorDescription.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"

#include <map>

// The controller asset: the compiled constant in an allocator of its own, the text behind its name
// ids, the clips its leaves index and the state-machine behaviours of its states. After a load it
// builds, once, the bindings between its clips and its values.
//
// Threads: main thread; once loaded, evaluation jobs read the constant and the bindings.
class AnimatorController : public RuntimeAnimatorController
{
    RADIR_OBJECT_CLASS(AnimatorController, RuntimeAnimatorController, 91)

public:
    AnimatorController(MemoryLabel label, ObjectCreationMode mode);
    ~AnimatorController() override;

    // Clip changes reach the users as "OnDidModifyAnimatorController".
    static void InitializeClass();

    void CleanupBeforeDestroy() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override { }
    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    ControllerConstant* GetControllerConstant() const override { return m_Controller; }
    AnimationSetBindings* GetAnimationSetBindings() const override { return m_AnimationSetBindings; }
    const dynamic_array<PPtr<AnimationClip>>& GetAnimationClips() const override { return m_AnimationClips; }
    CoreString StringFromID(uint32_t id) const override;
    const dynamic_array<PPtr<MonoBehaviour>>& GetStateMachineBehaviours() const override
    {
        return m_StateMachineBehaviours;
    }
    const StateMachineBehaviourVectorDescription& GetStateMachineBehaviourVectorDescription() const override
    {
        return m_StateMachineBehaviourVectorDescription;
    }
    dynamic_array<int32_t> GetAnimationClipInstanceIDs() const override;

    // The stored fields, written by tools and tests directly.
    dynamic_array<PPtr<AnimationClip>> m_AnimationClips {kMemDynamicArray};
    std::map<uint32_t, CoreString> m_TOS;
    StateMachineBehaviourVectorDescription m_StateMachineBehaviourVectorDescription;
    dynamic_array<PPtr<MonoBehaviour>> m_StateMachineBehaviours {kMemDynamicArray};

    // Where the constant lives; tools building one allocate from it.
    animrt::memory::ChainedAllocator& GetAllocator() { return m_Allocator; }
    void SetControllerConstant(ControllerConstant* constant, uint32_t size)
    {
        m_Controller = constant;
        m_ControllerSize = size;
    }

private:
    animrt::memory::ChainedAllocator m_Allocator; // blocks of kDefaultBlockSize (4096)
    ControllerConstant* m_Controller = nullptr;
    uint32_t m_ControllerSize = 0;
    AnimationSetBindings* m_AnimationSetBindings = nullptr;
};

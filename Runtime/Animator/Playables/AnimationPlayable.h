#pragma once

#include "Runtime/AnimationClips/Director/Playable.h"
#include "Runtime/AnimationCore/Memory/AnimRuntimeAllocator.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>

class Animator;
class AnimationClip;
class AnimationClipPlayable;
class AnimationLayerMixerPlayable;
class AnimatorControllerPlayable;
class Object;
class ObjectLinkList;
struct AnimationClipEventRange;
struct PlayableEvaluationContext;
struct PlayableEvaluationInput;
struct PlayableEvaluationOutput;

// A node of an Animator's graph. Beyond the director's node it binds to an Animator's data,
// evaluates into a PlayableEvaluationOutput and answers what the Animator collects from its graph.
// The shared bodies recurse into every non-null input in port order; a port array re-read after
// each call keeps the walk valid when a call changes connections.
//
// Threads: PrepareEvaluation, Evaluate and CollectAnimationEvents run in the Animator's
// evaluation job (one job per Animator at a time); everything else on the main thread while no
// job of that Animator runs. No locks.
//
// Nodes are allocated from an allocator and destroyed with DestroyTree or DestroySelf through the
// same one, never with delete.
class AnimationPlayable : public Playable
{
public:
    // The family value of every AnimationPlayable.
    static constexpr uint8_t kFamily = 1;

    AnimationPlayable();
    ~AnimationPlayable() override;

    bool IsThreadSafe() const override { return false; }
    // Frees what Bind allocated (per class), clears the bound flag, then the director's body.
    void ReleaseScriptHandle() override;
    bool SetInputConnection(Playable* source, int port) override;

    // Allocates the node's evaluation memory once per binding; a bound node ignores it.
    virtual void Bind(const PlayableEvaluationContext& context) = 0;
    // Writes into *output; a mixing node points its children elsewhere.
    virtual void Evaluate(const PlayableEvaluationContext& context, const PlayableEvaluationInput& input,
        PlayableEvaluationOutput** output)
        = 0;
    virtual void CollectAnimationClips(dynamic_array<AnimationClip*>& clips);
    virtual void PrepareEvaluation(const PlayableEvaluationContext& context, const PlayableEvaluationOutput* previous);
    virtual void CollectAnimationEvents(dynamic_array<AnimationClipEventRange>& events, float weight);
    virtual void CollectControllerPlayables(dynamic_array<AnimatorControllerPlayable*>& playables);
    virtual void CreateStateMachineBehaviours(Animator* animator);
    virtual void DestroyStateMachineBehaviours();
    virtual void Unbind();
    virtual void LinkDependencies(ObjectLinkList& users);
    virtual bool NeedsRebind();
    virtual Object* GetAsset() { return nullptr; }
    // The node as its own class, or null: the evaluation asks every frame, without a dynamic cast.
    virtual AnimationClipPlayable* AsClipPlayable() { return nullptr; }
    virtual AnimationLayerMixerPlayable* AsLayerMixerPlayable() { return nullptr; }
    virtual void SetClipFlags(uint32_t) { }
    // Inputs depth first in port order, then this node; nothing is disconnected beforehand.
    virtual void DestroyTree(animrt::memory::Allocator& allocator);
    virtual void DestroySelf(animrt::memory::Allocator& allocator);

    bool IsBound() const { return m_Bound != 0; }
    bool GetNeedsRebindFlag() const { return (m_FamilyFlags & kNeedsRebindFlag) != 0; }
    // Leaves a clear flag unwritten: the evaluation clears it on every node each frame, and the
    // line it sits on is otherwise only read.
    void ClearNeedsRebind()
    {
        if ((m_FamilyFlags & kNeedsRebindFlag) != 0)
            m_FamilyFlags &= uint8_t(~kNeedsRebindFlag);
    }
    animrt::memory::AnimRuntimeAllocator& GetAllocator() { return m_Allocator; }
    bool GetCaptureRequested() const { return m_CaptureRequested != 0; }
    void SetCaptureRequested(bool requested) { m_CaptureRequested = requested ? 1 : 0; }

    // The node at an input port when it is an animation node, else null. Inline: every graph
    // walk asks for it per port.
    AnimationPlayable* GetAnimationInput(int port) const
    {
        Playable* node = GetInputPort(port).node;
        return IsPlayableNode(node) && node->GetFamily() == kFamily ? static_cast<AnimationPlayable*>(node) : nullptr;
    }

protected:
    // The node's own memory at a release; bound nodes only.
    virtual void FreeBoundMemory() { }

    static constexpr uint8_t kNeedsRebindFlag = 1;

    animrt::memory::AnimRuntimeAllocator m_Allocator;
    uint8_t m_Bound = 0;
    uint8_t m_CaptureRequested = 0;
};

// Constructs a node of type T in memory from the allocator.
template<class T> T* ConstructAnimationPlayable(animrt::memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(T), alignof(T) > 16 ? alignof(T) : 16);
    return new (memory) T();
}

// Bind on the node, then on each non-null input (pre-order).
void BindTree(AnimationPlayable& playable, const PlayableEvaluationContext& context);
// Each non-null input first, then the node's ReleaseScriptHandle (post-order).
void ReleaseTree(AnimationPlayable& playable);
// The director's connection (-1 appends), leaving both nodes without a rebind request: the graph
// builder binds what it connects itself.
bool ConnectAnimationPlayables(
    AnimationPlayable* source, AnimationPlayable* destination, int sourceOutputPort, int destinationInputPort);
void DisconnectAnimationInput(AnimationPlayable& playable, int port);

// A node that produces no motion or pose: the motion reset when the context asks for root motion
// or a humanoid, the human poses cleared for a humanoid.
void ResetEvaluationMotion(const PlayableEvaluationContext& context, PlayableEvaluationOutput& output);

// The Animator's brackets around evaluating its root. Begin clears the written mask and resets
// motion and human poses; End inverts the mask (1 then marks a value nobody wrote, and it is left
// so), fills those values with the defaults and turns the motion's displacements into velocities
// per second unless linear velocity blending is on (0 at a zero step).
void BeginRootEvaluation(
    const PlayableEvaluationContext& context, const PlayableEvaluationInput& input, PlayableEvaluationOutput& output);
void EndRootEvaluation(
    const PlayableEvaluationContext& context, const PlayableEvaluationInput& input, PlayableEvaluationOutput& output);

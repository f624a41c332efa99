#pragma once

#include "Runtime/Animator/Playables/AnimationPlayable.h"
#include "Runtime/Animator/Playables/AnimatorStateInfoRecord.h"

struct AnimationSetClip;
struct ClipMemory;
struct ClipOutput;
struct ClipMuscleConstant;
struct StateMachineState;

// The time range one clip covered in one evaluation, for firing its events.
struct AnimationClipEventRange
{
    AnimationClip* clip;
    float endTime; // clip seconds
    float startTime;
    AnimatorStateInfoRecord stateInfo;
    int32_t clipInstanceID; // 0 without clip
    float weight;
    float speed; // timeScale times the state's speed multiplier
};

// The leaf of every animation graph: samples one clip at its own time and writes its values, and
// when asked its root motion and human pose. In a controller's graph the state machine sets its
// times each frame and keeps its play state 0; played alone it advances with the graph's frames.
// The node starts a line. A controller's frame reads three of them: the first, the line its
// evaluation reads whole and the one the state machine's stamp fills besides; the base's fields
// and the free-playing node's own take the line between, which such a frame passes over.
class alignas(64) AnimationClipPlayable : public AnimationPlayable
{
public:
    // What Bind sets up for one context.
    struct Memory
    {
        const ClipMuscleConstant* clipConstant = nullptr; // null unbound or without compiled clip
        const AnimationSetClip* clipBinding = nullptr;
        ClipMemory* clipMemory = nullptr;
        // The sampled curves of one evaluation, kept with the clip memory so that a frame
        // allocates none.
        ClipOutput* clipOutput = nullptr;
    };

    // Bit 7 of the event flags: the state machine has not set them yet.
    static constexpr uint32_t kEventFlagsUnset = 0x80;
    // Bit 0: the clip started in the controller's first evaluated frame, so an event at its very
    // start fires. Bit 1: the event range ends where the running transition does.
    static constexpr uint32_t kEventFlagFirstFrame = 1;
    static constexpr uint32_t kEventFlagTransitionEnd = 2;

    static AnimationClipPlayable* Construct(animrt::memory::Allocator& allocator);
    ~AnimationClipPlayable() override;

    void PrepareFrame(const PlayableFrameInfo& frame) override;
    void SetTime(double time) override;
    double GetTime() const override { return double(m_Time); }

    void Bind(const PlayableEvaluationContext& context) override;
    void Evaluate(const PlayableEvaluationContext& context, const PlayableEvaluationInput& input,
        PlayableEvaluationOutput** output) override;
    void CollectAnimationClips(dynamic_array<AnimationClip*>& clips) override;
    void CollectAnimationEvents(dynamic_array<AnimationClipEventRange>& events, float weight) override;
    void Unbind() override;
    Object* GetAsset() override;
    AnimationClipPlayable* AsClipPlayable() override { return this; }
    void SetClipFlags(uint32_t flags) override { m_EventFlags = flags; }

    void SetClip(AnimationClip* clip) { m_Clip = clip; }
    AnimationClip* GetClip() const { return m_Clip; }
    const Memory& GetMemory() const { return m_Memory; }

protected:
    void FreeBoundMemory() override;

private:
    void EvaluateWithoutClip(const PlayableEvaluationContext& context, const PlayableEvaluationInput& input,
        PlayableEvaluationOutput& output) const;

    int32_t m_LastFrameId = -1; // none yet

public:
    // Read, with the frame id above, only by a node that advances itself (PrepareFrame): a
    // controller's graph keeps its clips paused, so the two sit with the base's fields.
    float m_Speed = 1.0f; // multiplies the frame delta in PrepareFrame

private:
    // What an evaluation reads fills one line, with what the state machine writes beside it.
    alignas(64) Memory m_Memory;
    AnimationClip* m_Clip = nullptr;

public:
    // Written by the state machine every frame.
    float m_Time = 0.0f;
    float m_PreviousTime = 0.0f;
    float m_TimeScale = 1.0f; // negative plays backwards
    float m_CycleOffset = 0.0f; // added to the clip's own
    uint8_t m_Mirror = 0;
    uint8_t m_WriteDefaultValues = 1;
    uint32_t m_EventFlags = kEventFlagsUnset;
    const StateMachineState* m_StateMachineState = nullptr;
    AnimatorStateInfoRecord m_StateInfo {};
};

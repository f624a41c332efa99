#pragma once

#include "Runtime/AnimationCore/Evaluation/RootMotionOutput.h"
#include "Runtime/AnimationCore/Human/HumanPoseOperations.h"
#include "Runtime/AnimationCore/Records/AvatarRecords.h"
#include "Runtime/AnimationCore/Records/PlayableEvaluationOutput.h"
#include "Runtime/Animator/Playables/AnimationPlayable.h"
#include "Runtime/Animator/Playables/PlayableEvaluationContext.h"
#include "Runtime/Animator/Tests/EvaluationTestSupport.h"

#include <string>
#include <vector>

// A leaf that writes fixed values (float 0 and quaternion 0) and a fixed velocity, and notes the
// protocol calls it receives.
class FixedValuePlayable : public AnimationPlayable
{
public:
    float value = 0.0f;
    animrt::math::float4 rotation {0, 0, 0, 1};
    animrt::math::float4 velocity;
    std::string name;
    std::vector<std::string>* calls = nullptr;

    void Bind(const PlayableEvaluationContext&) override
    {
        Note("bind");
        m_Bound = 1;
    }
    void ReleaseScriptHandle() override
    {
        Note("release");
        AnimationPlayable::ReleaseScriptHandle();
    }
    void DestroySelf(animrt::memory::Allocator& allocator) override
    {
        Note("destroy");
        AnimationPlayable::DestroySelf(allocator);
    }
    void Evaluate(
        const PlayableEvaluationContext&, const PlayableEvaluationInput&, PlayableEvaluationOutput** output) override
    {
        PlayableEvaluationOutput& out = **output;
        SetValueMask(*out.valuesMask, false);
        out.values->m_FloatValues[0] = value;
        out.values->m_QuaternionValues[0] = rotation;
        out.valuesMask->m_FloatValues[0] = 1;
        out.valuesMask->m_QuaternionValues[0] = 1;
        if (out.motion != nullptr)
        {
            RootMotionReset(*out.motion);
            out.motion->m_Velocity = velocity;
        }
    }

private:
    void Note(const char* call)
    {
        if (calls != nullptr)
            calls->push_back(name + ":" + call);
    }
};

// A value layout of one float, one quaternion and one position, its defaults, and an output.
struct PlayableFixture
{
    TrackingAllocator allocator;
    ValueArrayConstant* constant = MakeValueConstant(allocator,
        {ValueConstant {1, 0, kFloatType, 0}, ValueConstant {2, 0, kQuaternionType, 0},
            ValueConstant {3, 0, kPositionType, 0}});
    ValueArray* defaults = CreateValueArray(*constant, allocator);
    AvatarFrameInput frame;
    HumanPoseMask fullMask = FullHumanPoseMask();
    PlayableEvaluationContext context {};
    PlayableEvaluationInput input {};
    PlayableEvaluationOutput* output = nullptr;
    std::vector<AnimationPlayable*> roots;

    explicit PlayableFixture(bool rootMotion = false)
    {
        context.valueConstant = constant;
        context.defaultValues = defaults;
        context.gravityWeightIndex = -1;
        context.clipValueParameter = 4;
        context.rootMotion = rootMotion ? 1 : 0;
        context.noSecondHumanPose = 1;
        input = PlayableEvaluationInput {&frame, 0, &fullMask, nullptr};
        output = CreateNodeOutput(*constant, rootMotion, false, true, allocator);
        defaults->m_FloatValues[0] = 10.0f;
    }
    ~PlayableFixture()
    {
        for (AnimationPlayable* root : roots)
            root->DestroyTree(allocator);
        FreeNodeOutput(output, allocator);
        DestroyValueArray(defaults, allocator);
        DestroyValueArrayConstant(constant, allocator);
    }
    template<class T> T* Node() { return ConstructAnimationPlayable<T>(allocator); }
    FixedValuePlayable* Leaf(float value, const animrt::math::float4& rotation = animrt::math::float4(0, 0, 0, 1))
    {
        FixedValuePlayable* leaf = Node<FixedValuePlayable>();
        leaf->value = value;
        leaf->rotation = rotation;
        return leaf;
    }
    // Connects the inputs with their weights and keeps the root for destruction.
    void Connect(AnimationPlayable* root, std::initializer_list<std::pair<AnimationPlayable*, float>> inputs)
    {
        for (const auto& [node, weight] : inputs)
        {
            ConnectAnimationPlayables(node, root, 0, -1);
            root->SetInputWeight(root->GetInputCount() - 1, weight);
        }
        roots.push_back(root);
    }
    void Evaluate(AnimationPlayable& root)
    {
        BindTree(root, context);
        root.PrepareEvaluation(context, nullptr);
        PlayableEvaluationOutput* target = output;
        root.Evaluate(context, input, &target);
    }
    float Float() const { return output->values->m_FloatValues[0]; }
    animrt::math::float4 Rotation() const { return output->values->m_QuaternionValues[0]; }
};

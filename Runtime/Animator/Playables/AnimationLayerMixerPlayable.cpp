/*
 * Evaluates a stack of layers into one output. Evaluate hands a lone port to EvaluateSingleLayer,
 * which writes straight into the caller's output; with more ports it runs the children in
 * ascending order and blends each result over what the lower ones left. Both paths build a child's
 * input with LayerInput, which points it at the first kept layer output. Those outputs are created
 * in Bind, survive between evaluations and go away in Unbind or the destructor, so a bound mixer
 * carries state from one frame into the next.
 */
#include "Runtime/Animator/Playables/AnimationLayerMixerPlayable.h"

#include "Runtime/AnimationCore/Evaluation/RootMotionOutput.h"
#include "Runtime/AnimationCore/Evaluation/ValueArrayBlend.h"
#include "Runtime/AnimationCore/Evaluation/ValueArrayOperations.h"
#include "Runtime/AnimationCore/Human/HumanBody.h"
#include "Runtime/AnimationCore/Human/HumanPoseBlend.h"
#include "Runtime/AnimationCore/Human/HumanPoseOperations.h"
#include "Runtime/AnimationCore/MuscleClip/HumanPose.h"
#include "Runtime/AnimationCore/Records/AvatarConstant.h"
#include "Runtime/AnimationCore/Records/PlayableEvaluationOutput.h"
#include "Runtime/Animator/Playables/PlayableEvaluationContext.h"

AnimationLayerMixerPlayable* AnimationLayerMixerPlayable::Construct(animrt::memory::Allocator& allocator)
{
    return ConstructAnimationPlayable<AnimationLayerMixerPlayable>(allocator);
}

AnimationLayerMixerPlayable::AnimationLayerMixerPlayable()
{
    // Room for one descriptor, none in use: growing past it copies them to the heap.
    m_LayerDescriptors.assign_external(&m_HeldLayerDescriptor, &m_HeldLayerDescriptor + 1);
    m_LayerDescriptors.resize_initialized(0);
}

AnimationLayerMixerPlayable::~AnimationLayerMixerPlayable()
{
    FreeLayerOutputs();
}

bool AnimationLayerMixerPlayable::SetInputConnection(Playable* source, int port)
{
    const bool connected = AnimationPlayable::SetInputConnection(source, port);
    // Runs even when the connection was refused, so that there is one descriptor per port either
    // way.
    ResizeLayerDescriptors(uint32_t(GetInputCount()));
    return connected;
}

LayerDescriptor* AnimationLayerMixerPlayable::GetLayerDescriptor(int layer)
{
    // Points into the descriptor array, which a later change of the port count may move, so the
    // pointer is not to be held across one. The index must be below the descriptor count.
    return &m_LayerDescriptors[size_t(layer)];
}

void AnimationLayerMixerPlayable::AllocateLayerOutputs(uint32_t count, const ValueArrayConstant& valueConstant,
    bool rootMotion, bool humanoid, bool singlePose, animrt::memory::Allocator& allocator)
{
    // With an equal count the existing outputs stay, whatever layout is passed; a new layout takes
    // effect only after FreeLayerOutputs.
    if (m_LayerOutputs.size() == count)
        return;
    FreeLayerOutputs();
    // Remembered because the outputs have to be returned to the allocator they came from, possibly
    // from the destructor, where no caller passes one.
    m_LayerOutputAllocator = &allocator;
    for (uint32_t i = 0; i < count; ++i)
        m_LayerOutputs.push_back(CreateNodeOutput(valueConstant, rootMotion, humanoid, singlePose, allocator));
    m_FirstLayerOutput = m_LayerOutputs.empty() ? nullptr : m_LayerOutputs[0];
}

void AnimationLayerMixerPlayable::FreeLayerOutputs()
{
    // With nothing allocated the loop does not run, so the allocator pointer may still be null
    // here.
    for (PlayableEvaluationOutput* output : m_LayerOutputs)
        FreeNodeOutput(output, *m_LayerOutputAllocator);
    m_LayerOutputs.clear_dealloc();
    m_FirstLayerOutput = nullptr;
}

void AnimationLayerMixerPlayable::Bind(const PlayableEvaluationContext& context)
{
    // A second Bind without an Unbind between them keeps the outputs and the values they hold.
    if (m_KeepLayerOutputs != 0 && m_Bound == 0)
    {
        AllocateLayerOutputs(uint32_t(GetInputCount()), *context.valueConstant, context.rootMotion != 0,
            context.humanoid != 0, context.noSecondHumanPose != 0, m_Allocator);
        if (context.defaultValues != nullptr)
        {
            // A child may read these as previous values before any evaluation has filled them, so
            // they start from the defaults.
            for (PlayableEvaluationOutput* output : m_LayerOutputs)
                ValueArrayCopy(*context.defaultValues, *output->values);
        }
    }
    m_Bound = 1;
}

void AnimationLayerMixerPlayable::Unbind()
{
    if (m_Bound != 0)
        FreeBoundMemory();
    m_Bound = 0;
    AnimationPlayable::Unbind();
}

// The parent's own previous values are not passed through: the child gets either this mixer's
// first kept output or null. The body mask falls back to the parent's when the layer has none.
PlayableEvaluationInput AnimationLayerMixerPlayable::LayerInput(
    const PlayableEvaluationInput& parent, const LayerDescriptor& layer, bool previous) const
{
    PlayableEvaluationInput input = parent;
    input.additive = layer.additive;
    if (layer.bodyMask != nullptr)
        input.bodyMask = layer.bodyMask;
    // Every layer reads the first layer's output; it is the only one a state without defaults
    // may inherit from.
    const bool stored = previous && m_KeepLayerOutputs != 0 && m_FirstLayerOutput != nullptr;
    input.previousValues = stored ? m_FirstLayerOutput->values : nullptr;
    return input;
}

void AnimationLayerMixerPlayable::EvaluateSingleLayer(
    const PlayableEvaluationContext& context, const PlayableEvaluationInput& input, PlayableEvaluationOutput** output)
{
    const LayerDescriptor& layer = m_LayerDescriptors[0];
    // No state of a layer whose output is unread inherits from it: its previous values are not
    // looked up, which would read the kept outputs' array and record, two lines, for nothing.
    const PlayableEvaluationInput layerInput = LayerInput(input, layer, m_SingleLayerOutputUnread == 0);
    PlayableEvaluationOutput& out = **output;
    // A port without a child leaves a cleared mask, so no value counts as written.
    if (AnimationPlayable* child = GetAnimationInput(0))
        child->Evaluate(context, layerInput, output);
    else
        SetValueMask(*out.valuesMask, false);
    if (layer.valueMask != nullptr)
        AndValueMask(*out.valuesMask, *layer.valueMask);
    // In a stack the body mask acts during the blend. Here nothing is blended, so it is applied to
    // the finished poses instead.
    if (context.humanoid != 0)
    {
        for (HumanPose* pose : {out.humanPose, out.secondHumanPose})
        {
            if (pose != nullptr)
                HumanPoseApplyMask(*pose, *layerInput.bodyMask);
        }
    }
    // Copying last keeps the masked result, and lets the child read the previous evaluation's
    // values while it runs. With unread 1 and capturable 0 the copy is skipped; once capturable
    // turns 1 it is made again.
    const bool read = m_SingleLayerOutputUnread == 0 || m_SingleLayerOutputCapturable != 0;
    if (m_KeepLayerOutputs != 0 && read && m_FirstLayerOutput != nullptr)
        CopyNodeOutput(out, *m_FirstLayerOutput, context.rootMotion != 0, context.humanoid != 0, *layerInput.bodyMask);
}

namespace
{
// The layer's body mask without the hands the avatar lacks.
HumanPoseMask LayerHumanMask(const PlayableEvaluationContext& context, const HumanPoseMask& bodyMask)
{
    // Works on a copy, since the mask passed in belongs to the descriptor or the parent input.
    // Without an avatar or a human both hand bits are cleared.
    HumanPoseMask mask = bodyMask;
    const HumanBody* human = context.avatarConstant != nullptr ? context.avatarConstant->m_Human.Get() : nullptr;
    const bool leftHand = human != nullptr && human->m_HasLeftHand;
    const bool rightHand = human != nullptr && human->m_HasRightHand;
    // Bits 57 and 58 are bits 25 and 26 of the second word.
    if (!leftHand)
        mask.word1 &= ~(1u << (57 - 32));
    if (!rightHand)
        mask.word1 &= ~(1u << (58 - 32));
    return mask;
}

void BlendLayerPose(HumanPose* destination, const HumanPose* source, bool additive, const HumanPoseMask& mask, float w)
{
    // Either pose may be absent, for instance the second one when the context asks for none; the
    // destination then stays as it was.
    if (destination == nullptr || source == nullptr)
        return;
    if (additive)
        HumanPoseAddMasked(*destination, *source, mask, w);
    else
        HumanPoseBlendMasked(*destination, *source, mask, w);
}
} // namespace

void AnimationLayerMixerPlayable::Evaluate(
    const PlayableEvaluationContext& context, const PlayableEvaluationInput& input, PlayableEvaluationOutput** output)
{
    // Catches a port count that changed other than through SetInputConnection, before the
    // descriptors are indexed by port.
    if (GetInputCount() != int(m_LayerDescriptors.size()))
        ResizeLayerDescriptors(uint32_t(GetInputCount()));
    if (GetInputCount() == 1)
    {
        EvaluateSingleLayer(context, input, output);
        return;
    }

    const bool rootMotion = context.rootMotion != 0;
    const bool human = context.humanoid != 0;
    PlayableEvaluationOutput& out = **output;
    // While the stack runs, 1 marks a value no layer has written yet.
    SetValueMask(*out.valuesMask, true);
    ResetEvaluationMotion(context, out);

    animrt::memory::AnimRuntimeAllocator temporary(kMemTempAlloc);
    // Kept outputs are used only if there is one for each port. Otherwise a single temporary
    // serves all layers in turn, which works because each layer is blended before the next one
    // evaluates.
    const bool stored = m_KeepLayerOutputs != 0 && m_LayerOutputs.size() >= size_t(GetInputCount());
    PlayableEvaluationOutput* shared = stored
        ? nullptr
        : CreateNodeOutput(*context.valueConstant, rootMotion, human, context.noSecondHumanPose != 0, temporary);

    const int count = GetInputCount();
    for (int port = 0; port < count; ++port)
    {
        const float w = GetInputPort(port).weight;
        AnimationPlayable* child = GetAnimationInput(port);
        // Written as a negated comparison so that a NaN weight is skipped too. A skipped layer's
        // kept output still holds its last evaluated values.
        if (!(w > 0.0f) || child == nullptr)
            continue;
        const LayerDescriptor& layer = m_LayerDescriptors[size_t(port)];
        // Port 0 therefore sees its own values from the evaluation before, in the very buffer it
        // is about to fill, while higher ports see what port 0 has just written, provided it was
        // not skipped.
        const PlayableEvaluationInput layerInput = LayerInput(input, layer, true);
        PlayableEvaluationOutput* scratch = stored ? m_LayerOutputs[size_t(port)] : shared;
        PlayableEvaluationOutput* target = scratch;
        child->Evaluate(context, layerInput, &target);
        // The mask is narrowed before the blend, so values outside the layer's mask never reach
        // the stack.
        if (layer.valueMask != nullptr)
            AndValueMask(*target->valuesMask, *layer.valueMask);
        ValueArrayLayerBlend(*context.defaultValues, *target->values, *target->valuesMask, layer.additive != 0,
            *out.values, *out.valuesMask, w);

        // Additive layers leave the motion alone. A humanoid layer that does not affect root
        // motion still gets here, with flags of false for the root motion and true for the human
        // part.
        if (layer.additive == 0 && (rootMotion || human) && out.motion != nullptr && target->motion != nullptr)
        {
            const RootMotionFlags flags {rootMotion && layer.affectsRootMotion != 0, human, *layerInput.bodyMask};
            RootMotionBlend(*out.motion, *target->motion, flags, w);
        }
        if (human)
        {
            const HumanPoseMask mask = LayerHumanMask(context, *layerInput.bodyMask);
            BlendLayerPose(out.humanPose, target->humanPose, layer.additive != 0, mask, w);
            // The second pose takes part only while bit 0 of the layer's mask is set.
            if (mask.Test(0))
                BlendLayerPose(out.secondHumanPose, target->secondHumanPose, layer.additive != 0, mask, w);
        }
    }
    FreeNodeOutput(shared, temporary);
    // Turns the running meaning round for the caller: a value that some layer wrote went from 1 to
    // 0 and ends as 1, an untouched one ends as 0.
    InvertValueMask(*out.valuesMask);
}

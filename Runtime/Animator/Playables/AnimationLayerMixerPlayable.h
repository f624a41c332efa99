#pragma once

#include "Runtime/Animator/Playables/AnimationPlayable.h"

struct HumanPoseMask;
struct ValueArrayConstant;
struct ValueArrayMask;

// One controller layer as its layer mixer sees it.
struct LayerDescriptor
{
    uint8_t affectsRootMotion; // the layer's root motion is blended into the output
    uint8_t additive;
    const ValueArrayMask* valueMask; // values the layer may write; null for all
    const HumanPoseMask* bodyMask; // null: the parent input's
};

// Stacks its inputs as controller layers in port order, each overriding or adding to the layers
// below within its masks. With one layer the child evaluates straight into the output and the
// layer's weight is ignored. Keeps each layer's output of the last evaluation: the first one is
// what later layers (and the first itself, one evaluation later) read as previous values.
// The node starts a line, so that the layer records a frame reads behind the ports take two.
class alignas(64) AnimationLayerMixerPlayable : public AnimationPlayable
{
public:
    static AnimationLayerMixerPlayable* Construct(animrt::memory::Allocator& allocator);
    AnimationLayerMixerPlayable();
    ~AnimationLayerMixerPlayable() override;

    bool SetInputConnection(Playable* source, int port) override;
    AnimationLayerMixerPlayable* AsLayerMixerPlayable() override { return this; }
    void Bind(const PlayableEvaluationContext& context) override;
    void Evaluate(const PlayableEvaluationContext& context, const PlayableEvaluationInput& input,
        PlayableEvaluationOutput** output) override;
    // Also drops the stored layer outputs: laid out for the old context, they would outlive the
    // next Bind (which a bound node ignores) and be read with the new layout.
    void Unbind() override;

    virtual LayerDescriptor* GetLayerDescriptor(int layer);
    void AllocateLayerOutputs(uint32_t count, const ValueArrayConstant& valueConstant, bool rootMotion, bool humanoid,
        bool singlePose, animrt::memory::Allocator& allocator);
    void FreeLayerOutputs();
    // Inline: every evaluation asks, with the count the descriptors mostly have already, which
    // leaves the node's line unwritten.
    void ResizeLayerDescriptors(uint32_t count)
    {
        if (m_LayerDescriptors.size() != count)
            m_LayerDescriptors.resize_initialized(count, LayerDescriptor {0, 0, nullptr, nullptr});
    }

    bool GetKeepLayerOutputs() const { return m_KeepLayerOutputs != 0; }
    void SetKeepLayerOutputs(bool keep) { m_KeepLayerOutputs = keep ? 1 : 0; }
    // Told by a graph builder whose single layer never reads back the output it kept: no state
    // keeps unanimated values, so none inherits from it or holds the pose it was entered with.
    void SetSingleLayerOutputUnread(bool unread) { m_SingleLayerOutputUnread = unread ? 1 : 0; }
    bool GetSingleLayerOutputUnread() const { return m_SingleLayerOutputUnread != 0; }
    // Told each frame while the layer is in a transition: an interruption freezes the blend by
    // capturing it from the kept output, so an unread output is kept all the same.
    void SetSingleLayerOutputCapturable(bool capturable) { m_SingleLayerOutputCapturable = capturable ? 1 : 0; }
    const dynamic_array<PlayableEvaluationOutput*>& GetLayerOutputs() const { return m_LayerOutputs; }
    // The output kept for a port, null past those kept.
    PlayableEvaluationOutput* GetLayerOutput(int port) const
    {
        if (port == 0)
            return m_FirstLayerOutput;
        return size_t(port) < m_LayerOutputs.size() ? m_LayerOutputs[size_t(port)] : nullptr;
    }

protected:
    void FreeBoundMemory() override { FreeLayerOutputs(); }

private:
    void EvaluateSingleLayer(const PlayableEvaluationContext& context, const PlayableEvaluationInput& input,
        PlayableEvaluationOutput** output);
    // Previous values only when asked for and kept.
    PlayableEvaluationInput LayerInput(
        const PlayableEvaluationInput& parent, const LayerDescriptor& layer, bool previous) const;

    // The flags fill the base's tail; the first layer's output, which every evaluation asks
    // for, is held beside them, so that a frame does not read the outputs' array for it.
    uint8_t m_KeepLayerOutputs = 1;
    uint8_t m_SingleLayerOutputUnread = 0;
    uint8_t m_SingleLayerOutputCapturable = 0;
    PlayableEvaluationOutput* m_FirstLayerOutput = nullptr; // m_LayerOutputs[0], null while none
    // A frame reads the descriptors twice: those of a mixer of one layer are held on the line of
    // the array itself rather than on a heap line of their own. More layers move to the heap.
    dynamic_array<LayerDescriptor> m_LayerDescriptors {kMemDynamicArray};
    LayerDescriptor m_HeldLayerDescriptor {0, 0, nullptr, nullptr};
    dynamic_array<PlayableEvaluationOutput*> m_LayerOutputs {kMemDynamicArray};
    animrt::memory::Allocator* m_LayerOutputAllocator = nullptr;
};

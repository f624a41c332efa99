/*
 * Turns the playing states into values on the bound targets. SampleAnimation first brings bindings
 * and sort order up to date, then blends the normal states, adds the additive ones on top and
 * finally notifies the transforms. The normal blend uses a compact array of active states with a
 * bit mask per curve, or the whole state list when there are too many. A state's curveSlots and
 * m_BoundCurves share one index, so slot j feeds bound curve j.
 */
#include "Runtime/AnimationClips/Clip/FloatCurve.h"
#include "Runtime/AnimationClips/Clip/QuaternionCurve.h"
#include "Runtime/AnimationClips/Clip/Vector3Curve.h"
#include "Runtime/AnimationClips/Legacy/Animation.h"
#include "Runtime/AnimationClips/Legacy/LegacyAnimationSampling.h"
#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/ObjectModel/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Expects the states sorted by layer, highest first, since a layer gets only what those above it
// left over. With weight 0.25 on layer 1 and 1.0 on layer 0, the upper state gets 0.25 and the
// lower one 0.75. Two states of weight 1 on the top layer get 0.5 each and leave nothing below.
void ComputeLayerWeights(AnimationState* const* states, int count, const bool* takesPart, float* weights)
{
    if (count <= 0)
        return;
    float sums[Animation::kMaxActiveStates + 1] = {};
    dynamic_array<float> manySums(kMemTempAlloc);
    dynamic_array<int> groups(kMemTempAlloc);
    groups.resize_uninitialized(size_t(count));
    float* groupSums = sums;
    if (count > Animation::kMaxActiveStates)
    {
        manySums.resize_initialized(size_t(count) + 1, 0.0f);
        groupSums = manySums.data();
    }
    int group = 0;
    int32_t previousLayer = states[0]->layer;
    for (int i = 0; i < count; ++i)
    {
        // The previous state of the walk decides, whether or not it took part.
        if (takesPart[i] && states[i]->layer != previousLayer)
            ++group;
        previousLayer = states[i]->layer;
        groups[size_t(i)] = group;
        if (takesPart[i])
            groupSums[group] += states[i]->weight;
    }
    float remaining = 1.0f;
    for (int g = 0; g <= group; ++g)
    {
        const float sum = groupSums[g];
        // A sum above 1 is scaled down, but a smaller one is not scaled up, which is what leaves a
        // share for lower layers.
        groupSums[g] = remaining / std::max(sum, 1.0f);
        remaining = std::max(0.0f, remaining - sum * remaining);
    }
    float total = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        weights[i] = takesPart[i] ? states[i]->weight * groupSums[groups[size_t(i)]] : 0.0f;
        total += weights[i];
    }
    // The weights are brought to a sum of 1, so a lone state at 0.3 still writes its full pose. A
    // total near 0 gives all zeros instead of a division by it.
    const float scale = total > 0.0001f ? 1.0f / total : 0.0f;
    for (int i = 0; i < count; ++i)
        weights[i] *= scale;
}

// Higher layers come first, which ComputeLayerWeights relies on. Within a layer names run in
// descending byte order, and a longer name precedes its own prefix: "Walk - Queued Clone" comes
// before "Walk". Equal layer and name give false both ways, as a sort comparison must.
bool AnimationStateSortsBefore(const AnimationState& a, const AnimationState& b)
{
    if (a.layer != b.layer)
        return a.layer > b.layer;
    const CoreString& left = a.GetNameString();
    const CoreString& right = b.GetNameString();
    const size_t common = std::min(left.size(), right.size());
    const int order = std::memcmp(left.c_str(), right.c_str(), common);
    if (order != 0)
        return order > 0;
    return left.size() > right.size();
}

namespace
{
constexpr float kDegreesToRadians = 0.017453292f;

// Only blend mode 0 counts here; states with mode 1 are handled by BlendAdditiveStates.
bool IsActiveState(const AnimationState& state)
{
    return state.GetClip() != nullptr && state.IsEnabled() && state.weight > 0.0001f && state.blendMode == 0;
}

// The kind decides what type the slot is cast to, so it must be the kind of the curve the slot was
// bound for. Euler curves hold degrees and are converted to radians first.
Quaternionf EvaluateRotation(uint32_t kind, void* slot, float time)
{
    if (kind == kBoundLocalEuler)
        return EulerToQuaternion(static_cast<Vector3Curve*>(slot)->curve.EvaluateClamp(time) * kDegreesToRadians, 4);
    return static_cast<QuaternionCurve*>(slot)->curve.EvaluateClamp(time);
}

Quaternionf FirstKeyRotation(uint32_t kind, void* slot)
{
    if (kind == kBoundLocalEuler)
        return EulerToQuaternion(static_cast<Vector3Curve*>(slot)->curve.GetKey(0).value * kDegreesToRadians, 4);
    return static_cast<QuaternionCurve*>(slot)->curve.GetKey(0).value;
}

// Weighted rotations can cancel out to almost nothing; identity then replaces a division by a tiny
// length.
Quaternionf NormalizedOrIdentity(const Quaternionf& q)
{
    const float length = Magnitude(q);
    return length < 0.00001f ? Quaternionf(0.0f, 0.0f, 0.0f, 1.0f) : q * (1.0f / length);
}

// Anything that is not a scale is written as a position, so callers pass only these two kinds. The
// write is silent; NotifyAnimatedTransforms reports it later.
void WriteVector(const BoundCurve& bound, const Vector3f& value)
{
    Transform& transform = *static_cast<Transform*>(bound.target);
    if (bound.GetKind() == kBoundLocalScale)
        transform.SetLocalScaleSilently(value);
    else
        transform.SetLocalPositionSilently(value);
}

// One bound curve blended from the states whose weights are given; false when no state took part.
bool BlendBoundCurve(BoundCurve& bound, size_t curveIndex, AnimationState* const* states, int count,
    const float* weights, bool requireWeight)
{
    const uint32_t kind = bound.GetKind();
    Vector3f vector;
    // The sum starts at zero, not identity, so that no extra rotation is mixed in.
    Quaternionf rotation(0.0f, 0.0f, 0.0f, 0.0f);
    float value = 0.0f;
    bool contributed = false;
    for (int i = 0; i < count; ++i)
    {
        void* slot = states[i]->curveSlots != nullptr ? states[i]->curveSlots[curveIndex] : nullptr;
        if (slot == nullptr || weights[i] == 0.0f || (requireWeight && weights[i] <= 0.0001f))
            continue;
        contributed = true;
        const float time = states[i]->wrappedTime;
        if (kind == kBoundLocalPosition || kind == kBoundLocalScale)
            vector = vector + static_cast<Vector3Curve*>(slot)->curve.EvaluateClamp(time) * weights[i];
        else if (kind == kBoundLocalRotation || kind == kBoundLocalEuler)
        {
            Quaternionf q = EvaluateRotation(kind, slot, time);
            // q and -q are the same rotation. Flipping to the side of the running sum keeps the
            // two from cancelling; the first one is kept, as its dot product with zero is 0.
            if (Dot(q, rotation) < 0.0f)
                q = -q;
            rotation = rotation + q * weights[i];
        }
        else
            value += static_cast<FloatCurve*>(slot)->curve.EvaluateClamp(time) * weights[i];
    }
    // With no contribution the target is left untouched, not reset to zero.
    if (!contributed || kind == kBoundUnbound)
        return false;
    if (kind == kBoundLocalPosition || kind == kBoundLocalScale)
        WriteVector(bound, vector);
    else if (kind == kBoundLocalRotation || kind == kBoundLocalEuler)
        static_cast<Transform*>(bound.target)->SetLocalRotationSilently(NormalizedOrIdentity(rotation));
    else
        ApplyBoundFloat(bound, value);
    return true;
}

// Objects whose fields were written hear it once per run of consecutive curves on them.
struct FieldWriteNotifier
{
    Object* last = nullptr;
    void Wrote(const BoundCurve& bound)
    {
        const uint32_t kind = bound.GetKind();
        if (kind != kBoundFloatField && kind != kBoundBoolField && kind != kBoundCustomBinding)
            return;
        // For writes to A, A, B, object A is told when B is first written, and B by the
        // destructor. Transform curves in between do not end a run.
        if (last != nullptr && last != bound.target)
            last->OnAfterLoad(AwakeFromLoadMode(0));
        last = bound.target;
    }
    // Reports the last run, so the notifier has to live until the whole curve loop is done.
    ~FieldWriteNotifier()
    {
        if (last != nullptr)
            last->OnAfterLoad(AwakeFromLoadMode(0));
    }
};
} // namespace

void Animation::SortStates()
{
    // A stable sort keeps equal states in their current order, so they do not trade places between
    // updates.
    std::stable_sort(m_States.begin(), m_States.end(),
        [](const AnimationState* a, const AnimationState* b) { return AnimationStateSortsBefore(*a, *b); });
}

bool Animation::UpdateActiveStates()
{
    int placed = 0;
    bool changed = false;
    for (AnimationState* state : m_States)
    {
        // All slots are taken and the list is not finished, so the caller falls back to
        // BlendAllStates.
        if (placed == kMaxActiveStates)
            return false;
        if (!IsActiveState(*state))
            continue;
        changed = changed || m_ActiveStates[placed] != state;
        m_ActiveStates[placed++] = state;
    }
    // The same states in the same slots mean the masks still hold, which spares the pass over all
    // curves on most steady updates.
    if (!changed && placed == m_ActiveStateCount)
        return true;
    m_ActiveStateCount = placed;
    for (size_t j = 0; j < m_BoundCurves.size(); ++j)
    {
        // Bit k says that active state k has this curve: states 0 and 2 give the mask 5.
        uint32_t mask = 0;
        for (int k = 0; k < placed; ++k)
            mask |= m_ActiveStates[k]->curveSlots != nullptr && m_ActiveStates[k]->curveSlots[j] != nullptr ? 1u << k
                                                                                                            : 0u;
        m_BoundCurves[j].activeStateMask = mask;
    }
    return true;
}

void Animation::BlendActiveStates()
{
    float weights[kMaxActiveStates] = {};
    bool takesPart[kMaxActiveStates] = {};
    // Curves with mask 0 are skipped, so the first one blended differs from this and gets its
    // weights computed.
    uint32_t weightedMask = 0;
    FieldWriteNotifier notifier;
    for (size_t j = 0; j < m_BoundCurves.size(); ++j)
    {
        BoundCurve& bound = m_BoundCurves[j];
        if (bound.activeStateMask == 0)
            continue;
        // Consecutive curves fed by the same states share their weights.
        if (bound.activeStateMask != weightedMask)
        {
            weightedMask = bound.activeStateMask;
            for (int k = 0; k < m_ActiveStateCount; ++k)
                takesPart[k] = (weightedMask & (1u << k)) != 0;
            ComputeLayerWeights(m_ActiveStates, m_ActiveStateCount, takesPart, weights);
        }
        if (BlendBoundCurve(bound, j, m_ActiveStates, m_ActiveStateCount, weights, false))
            notifier.Wrote(bound);
    }
}

// The route for more states than a mask has bits. It works out participation and weights anew for
// each curve, which costs more but sets no limit on the count.
void Animation::BlendAllStates()
{
    const int count = int(m_States.size());
    dynamic_array<float> weights(kMemTempAlloc);
    weights.resize_initialized(size_t(count), 0.0f);
    dynamic_array<bool> takesPart(kMemTempAlloc);
    takesPart.resize_initialized(size_t(count), false);
    FieldWriteNotifier notifier;
    for (size_t j = 0; j < m_BoundCurves.size(); ++j)
    {
        for (int i = 0; i < count; ++i)
            takesPart[i] = IsActiveState(*m_States[size_t(i)]) && m_States[size_t(i)]->curveSlots != nullptr
                && m_States[size_t(i)]->curveSlots[j] != nullptr;
        ComputeLayerWeights(m_States.data(), count, takesPart.data(), weights.data());
        if (BlendBoundCurve(m_BoundCurves[j], j, m_States.data(), count, weights.data(), true))
            notifier.Wrote(m_BoundCurves[j]);
    }
}

// Adds to the local pose the transform holds now, so it has to run after the normal blend. Layers
// play no part here; contributions are applied one after another in list order.
void Animation::BlendAdditiveStates()
{
    for (size_t j = 0; j < m_BoundCurves.size(); ++j)
    {
        BoundCurve& bound = m_BoundCurves[j];
        const uint32_t kind = bound.GetKind();
        // The range test relies on the transform kinds being consecutive in the enum. Float, bool
        // and other curves get no additive contribution.
        if (kind < kBoundLocalPosition || kind > kBoundLocalEuler)
            continue;
        Transform& transform = *static_cast<Transform*>(bound.target);
        const bool isVector = kind == kBoundLocalPosition || kind == kBoundLocalScale;
        Vector3f vector = kind == kBoundLocalScale ? transform.GetLocalScale() : transform.GetLocalPosition();
        Quaternionf rotation = transform.GetLocalRotation();
        bool contributed = false;
        for (AnimationState* state : m_States)
        {
            if (state->GetClip() == nullptr || !state->IsEnabled() || state->weight <= 0.0001f || state->blendMode != 1
                || state->curveSlots == nullptr || state->curveSlots[j] == nullptr)
                continue;
            void* slot = state->curveSlots[j];
            const float w = std::clamp(state->weight, 0.0f, 1.0f);
            contributed = true;
            if (isVector)
            {
                // The first key is the pose the additive clip is measured from.
                AnimationCurveVector3& curve = static_cast<Vector3Curve*>(slot)->curve;
                // With a first key of 2, a current value of 5 and weight 0.5, this adds 1.5.
                vector = vector + (curve.EvaluateClamp(state->wrappedTime) - curve.GetKey(0).value) * w;
                continue;
            }
            const Quaternionf q = EvaluateRotation(kind, slot, state->wrappedTime);
            const Quaternionf r = FirstKeyRotation(kind, slot);
            // d is the turn from the first key to the current value, so r * d gives q. The sign
            // flip below picks its shorter arc.
            Quaternionf d = Conjugate(r) * q;
            if (d.w < 0.0f)
                d = -d;
            // Interpolates from identity to d: weight 0 gives (0, 0, 0, 1), weight 1 gives d
            // itself. Normalizing restores unit length in between.
            rotation = rotation * Normalize(Quaternionf(w * d.x, w * d.y, w * d.z, w * (d.w - 1.0f) + 1.0f));
        }
        if (!contributed)
            continue;
        if (isVector)
            WriteVector(bound, vector);
        else
            transform.SetLocalRotationSilently(NormalizedOrIdentity(rotation));
    }
}

void Animation::NotifyAnimatedTransforms()
{
    const int mask = m_ChannelMask | (m_AnimatePhysics ? 0x10 : 0);
    for (Transform* transform : m_AnimatedTransforms)
        transform->NotifyTransformChanged(mask);
}

// The order matters: sorting must come before UpdateActiveStates, because the masks refer to slots
// and the layer weights need sorted states. Without bound curves nothing is written or notified.
void Animation::SampleAnimation()
{
    ValidateBoundTargets();
    if ((m_RebuildFlags & AnimationState::kRebindCurves) != 0)
        RebuildBoundCurves();
    if ((m_RebuildFlags & AnimationState::kResortStates) != 0)
    {
        SortStates();
        m_RebuildFlags &= ~uint32_t(AnimationState::kResortStates);
        // The slots of the active array follow the list order, so a new order makes the old masks
        // meaningless.
        m_ActiveStateCount = 0;
    }
    if (m_BoundCurves.empty())
        return;
    if (!UpdateActiveStates())
        BlendAllStates();
    else if (m_ActiveStateCount > 0)
        BlendActiveStates();
    BlendAdditiveStates();
    NotifyAnimatedTransforms();
}

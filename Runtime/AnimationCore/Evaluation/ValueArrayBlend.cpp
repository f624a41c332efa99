/*
 * Mixes arrays of animated values element by element, with byte masks choosing which elements take
 * part. A weighted blend runs ValueArrayBlendAccumulate once per input and then
 * ValueArrayBlendComplete, which fills missing weight from the defaults and normalises rotations;
 * the weights and output mask carry the state between them. ValueArrayLayerBlend instead stacks
 * one layer at a time on the output and tracks in its untouched mask which values still stand for
 * their defaults. The rest copy by mask, subtract a reference pose or spread a loop's mismatch.
 * Bool values take no part in any of this.
 */
#include "Runtime/AnimationCore/Evaluation/ValueArrayBlend.h"

#include "Runtime/AnimationCore/Evaluation/QuaternionMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

using namespace animrt::math;

namespace
{
// Calls step(i) for every element i below count whose flag is set.
template<class Step> void ForEachFlagged(uint32_t count, const BlobArray<uint8_t>& flags, Step step)
{
    // The count comes from the value array, not from the mask, so the mask must hold at least that
    // many flags.
    const uint8_t* flag = flags.begin();
    for (uint32_t i = 0; i < count; ++i)
    {
        if (flag[i] != 0)
            step(i);
    }
}

// Position, scale and float share one rule wherever a value is a plain sum.
template<class T> void AccumulateLinear(BlobArray<T>& output, BlobArray<float>& weights, BlobArray<uint8_t>& outputMask,
    const BlobArray<T>& input, const BlobArray<uint8_t>& inputMask, float w)
{
    ForEachFlagged(output.count, inputMask, [&](uint32_t i) {
        // The first input to reach an element resets it. A new blend therefore needs only a
        // cleared outputMask; old values and weights may stay in place.
        if (outputMask[i] == 0)
        {
            weights[i] = 0.0f;
            output[i] = T {};
            outputMask[i] = 1;
        }
        weights[i] += w;
        // The sum is not divided by the weight: 4 at weight 0.25 and 10 at 0.5 leave 6 with a
        // weight of 0.75.
        output[i] = output[i] + w * input[i];
    });
}

template<class T> void CompleteLinear(BlobArray<T>& output, const BlobArray<uint8_t>& outputMask, const BlobArray<float>& weights,
    const BlobArray<T>& defaults)
{
    // Adds the default with the weight still missing: a sum of 6 at weight 0.75 and a default of 2
    // give 6 + 0.25 * 2 = 6.5.
    ForEachFlagged(output.count, outputMask, [&](uint32_t i) {
        // Weights of 1 or more, and not-a-number, are left alone.
        if (weights[i] < 1.0f)
            output[i] = output[i] + (1.0f - weights[i]) * defaults[i];
    });
}

template<class T> void LayerLinear(const BlobArray<T>& defaults, const BlobArray<T>& input, const BlobArray<uint8_t>& inputMask,
    bool additive, BlobArray<T>& output, const BlobArray<uint8_t>& untouched, float w)
{
    ForEachFlagged(output.count, inputMask, [&](uint32_t i) {
        // An element no layer has written yet starts from its default, whatever the output happens
        // to hold.
        const T base = untouched[i] != 0 ? defaults[i] : output[i];
        // With input 2, base 10 and w 0.5, additive gives 11 and the override below gives 6.
        // Additive does not cap w, while an override of 1 or more is a plain copy.
        if (additive)
            output[i] = w * input[i] + base;
        else if (w < 1.0f && std::is_same_v<T, float>)
            output[i] = w * input[i] + (1.0f - w) * base;
        else if (w < 1.0f)
            output[i] = base + w * (input[i] - base);
        else
            output[i] = input[i];
    });
}

template<class T> void SubtractLinear(const BlobArray<T>& reference, BlobArray<T>& values, const BlobArray<uint8_t>& mask)
{
    ForEachFlagged(values.count, mask, [&](uint32_t i) { values[i] = values[i] - reference[i]; });
}

template<class T> void LoopDeltaLinear(const BlobArray<T>& start, const BlobArray<T>& stop, BlobArray<T>& values,
    const BlobArray<uint8_t>& mask, float t)
{
    // With start 1 and stop 3 the shift is -2 * t: at t 1 a value of 3 lands on 1, the start, and
    // at t 0 nothing moves.
    ForEachFlagged(values.count, mask, [&](uint32_t i) { values[i] = values[i] + t * (start[i] - stop[i]); });
}

// Runs over destination.count, so source and mask must be at least as long.
template<class T> void CopyFlagged(const BlobArray<T>& source, BlobArray<T>& destination, const BlobArray<uint8_t>& mask)
{
    // Resolved once: a store through an offset pointer could change the offsets.
    T* to = destination.begin();
    const T* from = source.begin();
    ForEachFlagged(destination.count, mask, [&](uint32_t i) { to[i] = from[i]; });
}
} // namespace

void ValueArrayMaskedCopy(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask)
{
    CopyFlagged(source.m_IntValues, destination.m_IntValues, mask.m_IntValues);
    CopyFlagged(source.m_FloatValues, destination.m_FloatValues, mask.m_FloatValues);
    CopyFlagged(source.m_PositionValues, destination.m_PositionValues, mask.m_PositionValues);
    CopyFlagged(source.m_QuaternionValues, destination.m_QuaternionValues, mask.m_QuaternionValues);
    CopyFlagged(source.m_ScaleValues, destination.m_ScaleValues, mask.m_ScaleValues);
}

namespace
{
// On return the mask is inverted, even when source is null or nothing is copied. Elements whose
// flag was 0 on entry, the ones not yet written, are those filled from source: flags 1, 0, 1
// become 0, 1, 0 and only element 1 is copied.
template<class T>
void InvertAndCopyFlagged(const BlobArray<T>* source, BlobArray<T>& destination, BlobArray<uint8_t>& mask)
{
    const uint32_t count = mask.count;
    // Most stores lack some kinds: an empty array costs no resolving of its offsets.
    if (count == 0)
        return;
    uint8_t* flag = mask.begin();
    // Eight flags a word; a root every value of which was written then finds none set, and copies
    // nothing without reading the source's record, a line of its own.
    constexpr uint64_t kEveryByte = 0x0101010101010101ull;
    // Collects the inverted flags, so it stays 0 exactly when no element is left to fill.
    uint64_t any = 0;
    uint32_t i = 0;
    for (; i + 8 <= count; i += 8)
    {
        uint64_t word;
        // Copying through memcpy lets the flags be read as a word without any demand on their
        // alignment.
        std::memcpy(&word, flag + i, sizeof(word));
        // Flips only the lowest bit of each byte, so flags must be exactly 0 or 1; a 2 would
        // become 3 and still count as set.
        word ^= kEveryByte;
        std::memcpy(flag + i, &word, sizeof(word));
        any |= word;
    }
    // Handles the flags left after the last full word: of 11 flags, 8 go through the loop above
    // and 3 through this one.
    for (; i < count; ++i)
    {
        flag[i] = uint8_t(flag[i] ^ 1);
        any |= flag[i];
    }
    if (source == nullptr || any == 0)
        return;
    // Resolved once: a store through an offset pointer could change the offsets.
    T* to = destination.begin();
    const T* from = source->begin();
    // The mask may be longer than the destination; the extra flags are inverted but have no value
    // to fill.
    for (uint32_t k = 0, both = std::min(count, destination.count); k < both; ++k)
    {
        if (flag[k] != 0)
            to[k] = from[k];
    }
}

// Passes a null source on as a null array, so InvertAndCopyFlagged can still invert the mask.
template<class T> const BlobArray<T>* ArrayOf(const ValueArray* values, BlobArray<T> ValueArray::*member)
{
    return values != nullptr ? &(values->*member) : nullptr;
}
} // namespace

// Mostly useful after a pass that marked what it wrote: the gaps are filled from source, and the
// mask then names the filled elements instead of the written ones.
void ValueArrayInvertMaskAndCopy(const ValueArray* source, ValueArray& destination, ValueArrayMask& mask)
{
    InvertAndCopyFlagged(ArrayOf(source, &ValueArray::m_IntValues), destination.m_IntValues, mask.m_IntValues);
    InvertAndCopyFlagged(ArrayOf(source, &ValueArray::m_FloatValues), destination.m_FloatValues, mask.m_FloatValues);
    InvertAndCopyFlagged(
        ArrayOf(source, &ValueArray::m_PositionValues), destination.m_PositionValues, mask.m_PositionValues);
    InvertAndCopyFlagged(
        ArrayOf(source, &ValueArray::m_QuaternionValues), destination.m_QuaternionValues, mask.m_QuaternionValues);
    InvertAndCopyFlagged(ArrayOf(source, &ValueArray::m_ScaleValues), destination.m_ScaleValues, mask.m_ScaleValues);
}

// Adds one input with weight w to a running blend. Until ValueArrayBlendComplete has run,
// rotations are raw sums and not of unit length.
void ValueArrayBlendAccumulate(ValueArray& output, ValueArrayWeight& weights, ValueArrayMask& outputMask,
    const ValueArray& input, const ValueArrayMask& inputMask, float w)
{
    // A weight that is not a number would spoil every sum it touched, so the whole input is
    // dropped and the mask stays as it was.
    if (std::isnan(w))
        return;
    AccumulateLinear(output.m_PositionValues, weights.m_PositionValues, outputMask.m_PositionValues, input.m_PositionValues,
        inputMask.m_PositionValues, w);
    AccumulateLinear(output.m_ScaleValues, weights.m_ScaleValues, outputMask.m_ScaleValues, input.m_ScaleValues,
        inputMask.m_ScaleValues, w);
    AccumulateLinear(output.m_FloatValues, weights.m_FloatValues, outputMask.m_FloatValues, input.m_FloatValues,
        inputMask.m_FloatValues, w);

    // Each rotation is added in the hemisphere of the running sum, which starts at zero, so the
    // first is added unchanged and q and -q add up instead of cancelling.
    BlobArray<float4>& rotations = output.m_QuaternionValues;
    ForEachFlagged(rotations.count, inputMask.m_QuaternionValues, [&](uint32_t i) {
        if (outputMask.m_QuaternionValues[i] == 0)
        {
            weights.m_QuaternionValues[i] = 0.0f;
            rotations[i] = float4();
            outputMask.m_QuaternionValues[i] = 1;
        }
        // The plain weight is counted, without the hemisphere sign, so a flipped rotation still
        // adds to the total.
        weights.m_QuaternionValues[i] += w;
        const float4& q = input.m_QuaternionValues[i];
        rotations[i] = rotations[i] + (HemisphereSign(rotations[i], q) * w) * q;
    });

    // Ints are not summed: the heaviest input wins, the earliest among equals. Starting at -1
    // lets a first input of weight 0 win too.
    ForEachFlagged(output.m_IntValues.count, inputMask.m_IntValues, [&](uint32_t i) {
        if (outputMask.m_IntValues[i] == 0)
        {
            weights.m_IntValues[i] = -1.0f;
            output.m_IntValues[i] = 0;
            outputMask.m_IntValues[i] = 1;
        }
        // The stored weight is the highest so far, not a sum. With weights 0.3, 0.5 and 0.5 the
        // second input is kept, as the third is equal and not greater.
        if (w > weights.m_IntValues[i])
        {
            weights.m_IntValues[i] = w;
            output.m_IntValues[i] = input.m_IntValues[i];
        }
    });
}

// Run it once per blend: weights are not updated, so a second call would add the default's share
// again. Elements outside outputMask keep what they hold, and ints need no step here because
// accumulation already picked one input.
void ValueArrayBlendComplete(ValueArray& output, const ValueArrayMask& outputMask, const ValueArrayWeight& weights,
    const ValueArray* defaults)
{
    BlobArray<float4>& rotations = output.m_QuaternionValues;
    if (defaults != nullptr)
    {
        CompleteLinear(output.m_PositionValues, outputMask.m_PositionValues, weights.m_PositionValues, defaults->m_PositionValues);
        CompleteLinear(output.m_ScaleValues, outputMask.m_ScaleValues, weights.m_ScaleValues, defaults->m_ScaleValues);
        CompleteLinear(output.m_FloatValues, outputMask.m_FloatValues, weights.m_FloatValues, defaults->m_FloatValues);
        ForEachFlagged(rotations.count, outputMask.m_QuaternionValues, [&](uint32_t i) {
            const float weight = weights.m_QuaternionValues[i];
            if (weight < 1.0f)
            {
                const float4& q = defaults->m_QuaternionValues[i];
                // The default joins like one more input with the missing weight, in the hemisphere
                // of the sum.
                rotations[i] = rotations[i] + (HemisphereSign(rotations[i], q) * (1.0f - weight)) * q;
            }
        });
    }
    // Must follow the defaults: the missing weight is measured against the raw sum, which
    // normalising would rescale. It runs without defaults too.
    ForEachFlagged(rotations.count, outputMask.m_QuaternionValues, [&](uint32_t i) { rotations[i] = quatNormalize(rotations[i]); });
}

// Layers go in from bottom to top, each using the output of those below as its base. For the first
// layer to start from the defaults, the untouched flags must be set before it.
void ValueArrayLayerBlend(const ValueArray& defaults, const ValueArray& input, const ValueArrayMask& inputMask,
    bool additive, ValueArray& output, ValueArrayMask& untouched, float w)
{
    if (std::isnan(w))
        return;
    LayerLinear(defaults.m_PositionValues, input.m_PositionValues, inputMask.m_PositionValues, additive, output.m_PositionValues,
        untouched.m_PositionValues, w);
    LayerLinear(defaults.m_ScaleValues, input.m_ScaleValues, inputMask.m_ScaleValues, additive, output.m_ScaleValues,
        untouched.m_ScaleValues, w);
    LayerLinear(defaults.m_FloatValues, input.m_FloatValues, inputMask.m_FloatValues, additive, output.m_FloatValues,
        untouched.m_FloatValues, w);

    ForEachFlagged(output.m_QuaternionValues.count, inputMask.m_QuaternionValues, [&](uint32_t i) {
        // Taken as a copy, because result refers to the same output element.
        const float4 base = untouched.m_QuaternionValues[i] != 0 ? defaults.m_QuaternionValues[i] : output.m_QuaternionValues[i];
        const float4& q = input.m_QuaternionValues[i];
        float4& result = output.m_QuaternionValues[i];
        if (additive)
            result = quatNormalize(quatMul(base, quatNormalize(quatPartial(q, w))));
        else if (w < 1.0f)
            result = quatNormalize(base + w * (HemisphereSign(base, q) * q - base));
        else
            result = q;
    });

    // Ints switch at half weight, so a light first layer leaves the default.
    ForEachFlagged(output.m_IntValues.count, inputMask.m_IntValues, [&](uint32_t i) {
        // Ints ignore the additive flag. At exactly 0.5 the base stays, and it is written to the
        // output, so the element holds a valid value once its flag is cleared.
        const int32_t base = untouched.m_IntValues[i] != 0 ? defaults.m_IntValues[i] : output.m_IntValues[i];
        output.m_IntValues[i] = w > 0.5f ? input.m_IntValues[i] : base;
    });

    // Clears the flags only after all values are blended, since the steps above still read them to
    // choose their base. A layer of weight 0 counts as written too, having stored the base.
    const auto markWritten = [](BlobArray<uint8_t>& flags, const BlobArray<uint8_t>& written) {
        ForEachFlagged(flags.count, written, [&](uint32_t i) { flags[i] = 0; });
    };
    markWritten(untouched.m_PositionValues, inputMask.m_PositionValues);
    markWritten(untouched.m_ScaleValues, inputMask.m_ScaleValues);
    markWritten(untouched.m_FloatValues, inputMask.m_FloatValues);
    markWritten(untouched.m_QuaternionValues, inputMask.m_QuaternionValues);
    markWritten(untouched.m_IntValues, inputMask.m_IntValues);
}

// Turns masked values into differences from the reference, in place, the form an additive layer
// takes as input. Ints are left unchanged.
void ValueArraySubtractReference(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask)
{
    SubtractLinear(reference.m_PositionValues, values.m_PositionValues, mask.m_PositionValues);
    SubtractLinear(reference.m_ScaleValues, values.m_ScaleValues, mask.m_ScaleValues);
    SubtractLinear(reference.m_FloatValues, values.m_FloatValues, mask.m_FloatValues);
    BlobArray<float4>& rotations = values.m_QuaternionValues;
    ForEachFlagged(rotations.count, mask.m_QuaternionValues, [&](uint32_t i) {
        // The inverse of the reference goes on the left because ValueArrayLayerBlend multiplies
        // its base from the left: reference * (conj(reference) * value) gives the value back. The
        // two orders must be changed together.
        rotations[i] = quatNormalize(quatMul(quatConj(reference.m_QuaternionValues[i]), rotations[i]));
    });
}

// Adds the share t of the gap between a clip's stop and start values, so that a value equal to
// stop meets start at t 1.
void ValueArrayApplyLoopDelta(const ValueArray& start, const ValueArray& stop, ValueArray& values, const ValueArrayMask& mask, float t)
{
    LoopDeltaLinear(start.m_PositionValues, stop.m_PositionValues, values.m_PositionValues, mask.m_PositionValues, t);
    LoopDeltaLinear(start.m_ScaleValues, stop.m_ScaleValues, values.m_ScaleValues, mask.m_ScaleValues, t);
    LoopDeltaLinear(start.m_FloatValues, stop.m_FloatValues, values.m_FloatValues, mask.m_FloatValues, t);
    BlobArray<float4>& rotations = values.m_QuaternionValues;
    ForEachFlagged(rotations.count, mask.m_QuaternionValues, [&](uint32_t i) {
        // For unit rotations stop * delta equals start, which is why delta is applied on the right
        // of the value below.
        const float4 delta = quatMul(quatConj(stop.m_QuaternionValues[i]), start.m_QuaternionValues[i]);
        rotations[i] = quatNormalize(quatMul(rotations[i], quatNormalize(quatPartial(delta, t))));
    });
}

#pragma once

#include "Runtime/AnimationCore/Constants/ValueArray.h"
#include "Runtime/AnimationCore/Evaluation/ValueArrayMask.h"
#include "Runtime/AnimationCore/Evaluation/ValueArrayWeight.h"

// How the playables combine ValueArrays: a mixer accumulates weighted inputs and completes the
// sum with defaults, a layer mixer lays layers over each other (override with a weight, or
// additive), a clip is made relative to a reference pose and corrected for its loop. Each works
// per element, only where the element's flag is set, on the five masked kinds; bools are never
// blended. No operation allocates. A weight that is not a number changes nothing.

// destination = source where the mask is set.
void ValueArrayMaskedCopy(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask);

// In one pass: every flag of the mask inverted, then destination = source (when not null) where
// the inverted flag is set. As InvertValueMask followed by ValueArrayMaskedCopy.
void ValueArrayInvertMaskAndCopy(const ValueArray* source, ValueArray& destination, ValueArrayMask& mask);

// Adds input with weight w to the running mix in output. outputMask marks the elements already
// started; weights holds their summed weight (ints: the largest weight so far, which wins).
void ValueArrayBlendAccumulate(ValueArray& output, ValueArrayWeight& weights, ValueArrayMask& outputMask,
    const ValueArray& input, const ValueArrayMask& inputMask, float w);

// Tops every started element whose weight is below 1 up with its default (defaults may be null),
// then normalises the started quaternions.
void ValueArrayBlendComplete(ValueArray& output, const ValueArrayMask& outputMask, const ValueArrayWeight& weights,
    const ValueArray* defaults);

// Lays one layer of weight w over output. untouched holds 1 where no layer has written yet (those
// elements blend from the defaults) and is cleared where this layer writes.
void ValueArrayLayerBlend(const ValueArray& defaults, const ValueArray& input, const ValueArrayMask& inputMask,
    bool additive, ValueArray& output, ValueArrayMask& untouched, float w);

// values relative to reference: differences, and conj(reference) ⊗ value for rotations.
void ValueArraySubtractReference(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask);

// Spreads the difference between a clip's start and stop values over its cycle, t in [0, 1].
void ValueArrayApplyLoopDelta(const ValueArray& start, const ValueArray& stop, ValueArray& values,
    const ValueArrayMask& mask, float t);

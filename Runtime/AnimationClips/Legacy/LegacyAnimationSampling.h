#pragma once

#include <cstdint>

class AnimationState;

// Normalised weights of the states taking part in one bound curve (`takesPart`[i]): within a layer
// weights are divided by their sum only when it exceeds 1, higher layers (earlier in the sorted
// order) take weight first, and the results sum to 1 (all 0 when nothing takes part).
void ComputeLayerWeights(AnimationState* const* states, int count, const bool* takesPart, float* weights);

// The sampler's state order: higher layer first, then name in descending byte order, the longer
// name first on an equal prefix.
bool AnimationStateSortsBefore(const AnimationState& a, const AnimationState& b);

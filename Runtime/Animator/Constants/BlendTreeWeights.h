#pragma once

#include "Runtime/Animator/Constants/BlendTreeConstant.h"

struct ValueArray;
struct ValueArrayConstant;

// The weight of every node of a blend tree for the parameters in force: the root weighs 1 and
// each inner node hands its children weights by its type, times its own. nodeWeights holds one
// float per node. One-dimensional (type 0) and direct (type 4) nodes are weighted here; the
// two-dimensional types leave their children at 0.
void ComputeBlendTreeNodeWeights(const BlendTreeConstant& tree, const ValueArrayConstant* parameters,
    const ValueArray* values, float* nodeWeights);

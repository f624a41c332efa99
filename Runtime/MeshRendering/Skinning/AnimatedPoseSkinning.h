#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4f.h"

#include <cstdint>

class Animator;
class SharedMeshData;

// One skinned renderer's request for matrices from an Animator's pose (temporary job memory; the
// job frees it and releases the mesh data reference it holds).
struct AnimatedPoseSkinningJobData
{
    Animator* animator;
    uint16_t* boneToSkeleton;
    int32_t rootNodeIndex;
    int32_t boneCount;
    SharedMeshData* sharedMesh; // bind poses applied when set
    uint8_t copyGlobalPose;
    Matrix4x4f* outputMatrices;
};

// The animation module computes skinning matrices from an Animator's pose; this library cannot
// name it, so the module installs its job here while it is published (null otherwise).
using AnimatedPoseSkinningCallback = void (*)(AnimatedPoseSkinningJobData* data);
void SetAnimatedPoseSkinningCallback(AnimatedPoseSkinningCallback callback);
AnimatedPoseSkinningCallback GetAnimatedPoseSkinningCallback();

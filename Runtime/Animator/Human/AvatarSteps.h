#pragma once

struct AvatarConstant;
struct AvatarFrameInput;
struct AvatarFrameOutput;
struct AvatarScratch;
struct AvatarState;

// Composes the avatar transform with the frame's root motion delta (translation in human scale
// for a humanoid). Runs for every avatar that has root motion; a worker step, allocation-free.
void IntegrateRootMotion(
    const AvatarConstant& avatar, const AvatarFrameInput& input, const AvatarFrameOutput& output, AvatarState& state);

// A humanoid's feet pivot: each foot's speed over the step, the pivot weight leaning toward the
// faster foot, the pivot between the foot goals, the drift of the old pivot folded back into the
// motion (not on the first evaluation), and the frame's expected root transform. Nothing for a
// generic avatar.
void ComputeFeetPivot(const AvatarConstant& avatar, const AvatarFrameInput& input, AvatarState& state,
    AvatarScratch& scratch, AvatarFrameOutput& output);

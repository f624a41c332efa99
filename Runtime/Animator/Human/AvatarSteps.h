#pragma once

struct AvatarConstant;
struct AvatarFrameInput;
struct AvatarFrameOutput;
struct AvatarState;

// Composes the avatar transform with the frame's root motion delta (translation in human scale
// for a humanoid). Runs for every avatar that has root motion; a worker step, allocation-free.
void IntegrateRootMotion(
    const AvatarConstant& avatar, const AvatarFrameInput& input, const AvatarFrameOutput& output, AvatarState& state);

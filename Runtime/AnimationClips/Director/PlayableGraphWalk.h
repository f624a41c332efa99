#pragma once

#include "Runtime/AnimationClips/Director/PlayableFrameInfo.h"

#include <cstdint>

class DirectorPlayer;
class Playable;

using PlayableVisitFunction = void (*)(
    const PlayableFrameInfo& frame, Playable* node, Playable* parent, DirectorPlayer* player, int port, void* extra);

// What one walk of a graph calls and learns: the shape hash of the reached nodes' input ports and
// whether every reached node is thread-safe. `followPlaying` enters playing inputs of weight 0
// too. `requireThreadSafe` (walks on worker threads) stops visiting once a node that is not
// thread-safe is reached; the walk still finishes the hash, and its caller redoes it on the main
// thread.
struct PlayableGraphVisitor
{
    PlayableVisitFunction visit;
    uint8_t mayRunOnWorkers = 1;
    uint64_t hash = 0;
    uint8_t followPlaying = 0;
    uint8_t requireThreadSafe = 0;
};

// Depth first, a node before its inputs, inputs in port order. A node is visited when its
// accumulated weight is above 0. The hash mixes each input port's node address with its
// position, so it changes with which nodes are reached and where, not with weights.
void WalkPlayableGraph(PlayableGraphVisitor& visitor, PlayableFrameInfo& frame, Playable* node, Playable* parent,
    DirectorPlayer* player, int port, void* extra, float weight);

// The two visits: Playable::PrepareFrame, and Playable::ProcessFrame with the port, player and
// extra argument.
void PrepareFrameVisit(
    const PlayableFrameInfo& frame, Playable* node, Playable* parent, DirectorPlayer* player, int port, void* extra);
void ProcessFrameVisit(
    const PlayableFrameInfo& frame, Playable* node, Playable* parent, DirectorPlayer* player, int port, void* extra);

// The hash term of one input port.
inline uint64_t PlayablePortHash(const Playable* node, int port)
{
    const uint64_t mixed = uint64_t(reinterpret_cast<uintptr_t>(node)) * 0x106689d45497fdb5ull;
    const unsigned shift = unsigned(port + 1) % 64u;
    return shift == 0 ? mixed : (mixed << shift) | (mixed >> (64u - shift));
}

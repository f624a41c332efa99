/*
 * Recursively visits a playable graph, folding its input ports and the thread-safety of the nodes
 * it enters into the visitor. The two functions at the end are visits to plug in, so the prepare
 * and process passes share one traversal.
 */
#include "Runtime/AnimationClips/Director/PlayableGraphWalk.h"

#include "Runtime/AnimationClips/Director/Playable.h"

void WalkPlayableGraph(PlayableGraphVisitor& visitor, PlayableFrameInfo& frame, Playable* node, Playable* parent,
    DirectorPlayer* player, int port, void* extra, float weight)
{
    if (node == nullptr)
        return;
    // A null parent marks the root call, which clears what an earlier walk left in the visitor.
    if (parent == nullptr)
    {
        visitor.hash = 0;
        visitor.mayRunOnWorkers = 1;
    }
    if (visitor.mayRunOnWorkers != 0)
        visitor.mayRunOnWorkers = node->IsThreadSafe() ? 1 : 0;
    const bool mayVisit = visitor.requireThreadSafe == 0 || visitor.mayRunOnWorkers != 0;
    // The weight is the product along the path: 0.5 below 0.5 arrives as 0.25. Below a playing
    // input of weight 0 it stays 0, so those nodes are hashed but not visited.
    if (weight > 0.0f && mayVisit)
        visitor.visit(frame, node, parent, player, port, extra);

    // The count is read again each time: a script visit may have changed the node's ports.
    for (int i = 0; i < node->GetInputCount(); ++i)
    {
        const PlayablePort input = node->GetInputPort(i);
        if (input.node == nullptr)
            continue;
        visitor.hash ^= PlayablePortHash(input.node, i);
        const bool follow = visitor.followPlaying != 0 && input.node->GetPlayState() == kPlayStatePlaying;
        if (follow || input.weight > 0.0f)
            WalkPlayableGraph(visitor, frame, input.node, node, player, port, extra, input.weight * weight);
    }
}

void PrepareFrameVisit(const PlayableFrameInfo& frame, Playable* node, Playable*, DirectorPlayer*, int, void*)
{
    node->PrepareFrame(frame);
}

void ProcessFrameVisit(
    const PlayableFrameInfo& frame, Playable* node, Playable*, DirectorPlayer* player, int port, void* extra)
{
    node->ProcessFrame(port, frame, player, extra);
}

#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Threads/AtomicTaggedPointer.h"

#include <cstdint>

class Playable;

// One port of a node: the node it holds and, on the input side, that input's weight. An output
// port's weight is always 0.
struct PlayablePort
{
    float weight;
    Playable* node;
};

// Marks the output port of a node bound as a root to a player. Every reader takes it, like null,
// for an empty port.
inline Playable* const PlayerOutputMarker = reinterpret_cast<Playable*>(uintptr_t(2));

inline bool IsPlayableNode(const Playable* node)
{
    return node != nullptr && node != PlayerOutputMarker;
}

// A node's ports, taken from the connection pool by size class: a record of class c reserves
// 4 << c ports per direction. `link` is the free-list link while the record waits in the pool,
// when it holds no ports.
//
// A class-0 record (most nodes) keeps its input ports right behind their count, so that a graph
// walk finds the count and the first inputs on one line:
//
//   line 0: inputs {data, label, size, capacity}, input ports 0-1 (or the link)
//   line 1: input ports 2-3, outputs {data, label, size, capacity}
//   then:   size class, output ports; input ports of a larger class
struct PlayableConnections
{
    static constexpr int kSizeClassCount = 5;
    static constexpr int kInlineInputs = 4;

    dynamic_array<PlayablePort> inputs;
    union
    {
        AtomicNode link;
        PlayablePort inlineInputs[kInlineInputs];
    };
    dynamic_array<PlayablePort> outputs;
    int32_t sizeClass;

    static int CapacityOfSizeClass(int sizeClass) { return 4 << sizeClass; }
};
static_assert(sizeof(dynamic_array<PlayablePort>) + sizeof(PlayablePort) * 2 == 64,
    "a class-0 record's input count and first two inputs fill its first line");

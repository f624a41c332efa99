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
// 4 << c ports per direction. `link` is the free-list link while the record waits in the pool.
struct PlayableConnections
{
    static constexpr int kSizeClassCount = 5;

    AtomicNode link;
    dynamic_array<PlayablePort> inputs;
    dynamic_array<PlayablePort> outputs;
    int32_t sizeClass;

    static int CapacityOfSizeClass(int sizeClass) { return 4 << sizeClass; }
};

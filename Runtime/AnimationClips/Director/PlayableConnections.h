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

// A node's input ports (its one output port is the node's own). Every node holds a class-0 record
// inline, so that a graph walk reads a node's ports from the node's own lines; a node outgrowing
// it keeps the record and moves its ports to the storage of a larger record from the connection
// pool. A record of class c reserves 4 << c ports. `link` is the free-list link while a pooled
// record waits in the pool, when it holds no ports.
//
// The count and the first ports lead: a node places the record right behind its vptr and flags,
// so that its first line holds them.
//
//   inputs {data, label, size, capacity}, ports 0-3 (or the link), size class
//   then, in a pooled record of class 1 and up: its ports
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
    int32_t sizeClass;

    static int CapacityOfSizeClass(int sizeClass) { return 4 << sizeClass; }
};
static_assert(sizeof(dynamic_array<PlayablePort>) + sizeof(PlayablePort) * 2 == 64,
    "a pooled record's input count and first two inputs fill its first line");

#pragma once

#include <cstdint>

class Playable;
struct PlayableConnections;

// The cache lines a controller's graph walks read, as the last evaluation found them: each node,
// its port record and its input ports, each line once. With many Animators every walk meets them
// cold, one dependent miss after the other down the graph; asking for them all at once before a
// walk lets the misses overlap. The addresses are only ever prefetched, never read, so a graph changed
// since (a node gone or replaced) costs a wasted request and nothing else.
class PlayableGraphLines
{
public:
    static constexpr uint32_t kCapacity = 30;

    // Depth first from the root's inputs; stops when full.
    void Record(const Playable& root);
    // Records again only when some node's inputs changed since the last recording: a graph keeps
    // its shape for many frames, and the walk would cost each of them as much as the prefetch saves.
    void RecordIfChanged(const Playable& root);
    void Prefetch() const;
    uint32_t GetCount() const { return m_Count; }
    const void* GetLine(uint32_t index) const { return m_Lines[index]; }

private:
    void RecordNode(const Playable& node);
    // Appends the address unless the list already holds its line.
    void Add(const void* address);
    // The port array, then each input node; the caller has left room for the array.
    void RecordInputs(const PlayableConnections& ports);

    // The count ahead of the list: a prefetch reads it and the first lines from the same line.
    uint32_t m_Count = 0;
    uint32_t m_Epoch = 0;
    bool m_Recorded = false;
    uint8_t m_Visits = 0; // nodes the recording walk entered
    const void* m_Lines[kCapacity] = {};
};

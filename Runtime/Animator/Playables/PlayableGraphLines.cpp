#include "Runtime/Animator/Playables/PlayableGraphLines.h"

#include "Runtime/AnimationClips/Director/Playable.h"
#include "Runtime/CoreServices/Memory/Prefetch.h"

void PlayableGraphLines::Record(const Playable& root)
{
    m_Epoch = Playable::GetConnectionEpoch();
    m_Recorded = true;
    m_Count = 0;
    m_Visits = 0;
    RecordInputs(root.GetConnections());
}

void PlayableGraphLines::RecordIfChanged(const Playable& root)
{
    if (!m_Recorded || m_Epoch != Playable::GetConnectionEpoch())
        Record(root);
}

void PlayableGraphLines::RecordNode(const Playable& node)
{
    // Three lines per node at most. A node met again adds no line, so the visits bound a walk
    // round a cycle.
    if (m_Count + 3 > kCapacity || ++m_Visits > kCapacity)
        return;
    const PlayableConnections& ports = node.GetConnections();
    Add(&node);
    Add(&ports);
    RecordInputs(ports);
}

void PlayableGraphLines::Add(const void* address)
{
    // A node that starts a line holds its port record and inline ports on that line too: one
    // request fetches all three, and a second for the same line only takes a miss slot.
    const uintptr_t line = reinterpret_cast<uintptr_t>(address) / kPrefetchLineBytes;
    for (uint32_t i = 0; i < m_Count; ++i)
    {
        if (reinterpret_cast<uintptr_t>(m_Lines[i]) / kPrefetchLineBytes == line)
            return;
    }
    m_Lines[m_Count++] = address;
}

void PlayableGraphLines::RecordInputs(const PlayableConnections& ports)
{
    if (ports.inputs.empty())
        return;
    Add(ports.inputs.data());
    for (const PlayablePort& port : ports.inputs)
    {
        if (IsPlayableNode(port.node))
            RecordNode(*port.node);
    }
}

void PlayableGraphLines::Prefetch() const
{
    for (uint32_t i = 0; i < m_Count; ++i)
        __builtin_prefetch(m_Lines[i]);
}

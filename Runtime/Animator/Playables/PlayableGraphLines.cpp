#include "Runtime/Animator/Playables/PlayableGraphLines.h"

#include "Runtime/AnimationClips/Director/Playable.h"

void PlayableGraphLines::Record(const Playable& root)
{
    m_Epoch = Playable::GetConnectionEpoch();
    m_Recorded = true;
    m_Count = 0;
    RecordInputs(root.GetConnections());
}

void PlayableGraphLines::RecordIfChanged(const Playable& root)
{
    if (!m_Recorded || m_Epoch != Playable::GetConnectionEpoch())
        Record(root);
}

void PlayableGraphLines::RecordNode(const Playable& node)
{
    // Three lines per node at most; a full list also ends a walk that meets a node twice.
    if (m_Count + 3 > kCapacity)
        return;
    const PlayableConnections& ports = node.GetConnections();
    m_Lines[m_Count++] = &node;
    m_Lines[m_Count++] = &ports;
    RecordInputs(ports);
}

void PlayableGraphLines::RecordInputs(const PlayableConnections& ports)
{
    if (ports.inputs.empty())
        return;
    m_Lines[m_Count++] = ports.inputs.data();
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

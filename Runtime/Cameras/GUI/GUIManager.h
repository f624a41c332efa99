#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

// The registered legacy GUI elements, by instance id in ascending order. Elements queue their
// additions and removals; they are applied in order once per frame (before the cameras render)
// and by each GUI layer's render, so a hit test sees the set as last applied.
//
// Threads: main thread only.
class GUIManager
{
public:
    static void Create();
    static void Destroy();
    static GUIManager* Get();

    void QueueAdd(int32_t instanceID) { m_Pending.push_back({true, instanceID}); }
    void QueueRemove(int32_t instanceID) { m_Pending.push_back({false, instanceID}); }
    void ApplyPendingChanges();
    const std::set<int32_t>& GetElements() const { return m_Elements; }
    size_t GetPendingCount() const { return m_Pending.size(); }

private:
    struct PendingChange
    {
        bool add;
        int32_t instanceID;
    };

    std::set<int32_t> m_Elements;
    std::vector<PendingChange> m_Pending;
};

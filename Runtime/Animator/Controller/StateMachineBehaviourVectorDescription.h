#pragma once

#include "Runtime/AnimationCore/Constants/StateKey.h"
#include "Runtime/AnimationCore/Constants/StateRange.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <map>

// Where each state's behaviours stand in a controller's behaviour list: per (state, layer) key a
// slice of the index list. Kept in key order, so it is written sorted.
struct StateMachineBehaviourVectorDescription
{
    std::map<StateKey, StateRange> m_StateMachineBehaviourRanges;
    dynamic_array<uint32_t> m_StateMachineBehaviourIndices = dynamic_array<uint32_t>(kMemDynamicArray);

    // The slice of a key; {0, 0} when the key has none.
    StateRange FindRange(const StateKey& key) const
    {
        const auto at = m_StateMachineBehaviourRanges.find(key);
        return at != m_StateMachineBehaviourRanges.end() ? at->second : StateRange();
    }

    void Clear()
    {
        m_StateMachineBehaviourRanges.clear();
        m_StateMachineBehaviourIndices.clear();
    }

    static const char* GetTypeString() { return "StateMachineBehaviourVectorDescription"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StateMachineBehaviourRanges, "m_StateMachineBehaviourRanges");
        transfer.Transfer(m_StateMachineBehaviourIndices, "m_StateMachineBehaviourIndices");
    }
};

#pragma once

#include <cstdint>

// A state (or sub-state machine selector) of one layer; keys order by id, then by layer.
struct StateKey
{
    uint32_t m_StateID = 0;
    int32_t m_LayerIndex = -1;

    bool operator<(const StateKey& other) const
    {
        if (m_StateID != other.m_StateID)
            return m_StateID < other.m_StateID;
        return m_LayerIndex < other.m_LayerIndex;
    }
    bool operator==(const StateKey&) const = default;

    static const char* GetTypeString() { return "StateKey"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StateID, "m_StateID");
        transfer.Transfer(m_LayerIndex, "m_LayerIndex");
    }
};

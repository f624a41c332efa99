#pragma once

#include <cstdint>

// One test of a parameter; m_ConditionMode 1 true, 2 false, 3 greater, 4 less, 6 equal, 7 differs.
struct ConditionConstant
{
    uint32_t m_ConditionMode = 1;
    uint32_t m_EventID = 0;
    float m_EventThreshold = 0.0f;
    float m_ExitTime = 0.0f; // stored and written back; exit time is tested on the transition

    static const char* GetTypeString() { return "ConditionConstant"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ConditionMode, "m_ConditionMode");
        transfer.Transfer(m_EventID, "m_EventID");
        transfer.Transfer(m_EventThreshold, "m_EventThreshold");
        transfer.Transfer(m_ExitTime, "m_ExitTime");
    }
};

#pragma once

#include <cstdint>

// A clip playable's per-evaluation input to the clip-motion operations.
struct ClipMotionInput
{
    float m_Time = 0.0f; // normalised, the playable's time over the clip length
    float m_PrevTime = 0.0f;
    int32_t m_TargetKind = 0; // 0..5
    float m_TargetTime = 0.0f;
    float m_Speed = 1.0f; // only its sign is read when times are computed
    bool m_Mirror = false;
    float m_CycleOffset = 0.0f; // added to the clip's own
};

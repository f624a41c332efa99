#pragma once

#include "Runtime/AnimationCore/Memory/AnimRuntimeAllocator.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>

struct AvatarState;
struct ControllerState;

// An Animator's frame recorder: after each evaluation a relocatable copy of its avatar state and
// controller state with a time stamp, appended or kept in a ring; playback finds the frame for a
// time. Main thread.
class AvatarPlayback
{
public:
    struct Frame
    {
        AvatarState* avatarState;
        ControllerState* controllerState; // may be null
        float time;
    };

    explicit AvatarPlayback(MemoryLabel label);
    virtual ~AvatarPlayback();
    AvatarPlayback(const AvatarPlayback&) = delete;
    AvatarPlayback& operator=(const AvatarPlayback&) = delete;

    // -1 refuses recording, 0 or less appends without bound, above 0 keeps a ring of that many
    // frames. Drops what was recorded.
    void SetFrameCapacity(int32_t capacity);
    void RecordFrame(const AvatarState& avatarState, const ControllerState* controllerState, float deltaTime);
    // The newest frame not later than `time` (the oldest when every frame is later); null blobs
    // and time 0 when nothing is recorded. Becomes the cursor.
    const Frame* FindFrame(float time);
    float CursorTime() const;

    int32_t GetStartIndex() const { return m_StartIndex; }
    int32_t GetStopIndex() const { return m_StopIndex; }
    int32_t GetCursorIndex() const { return m_CursorIndex; }
    const dynamic_array<Frame>& GetFrames() const { return m_Frames; }

private:
    int32_t Next(int32_t index) const;
    void Clear();
    void FreeFrame(Frame& frame);

    dynamic_array<Frame> m_Frames {kMemAnimation};
    int32_t m_FrameCapacity = -1;
    int32_t m_StartIndex = -1;
    int32_t m_StopIndex = -1;
    int32_t m_CursorIndex = -1;
    animrt::memory::AnimRuntimeAllocator m_Allocator;
};

/*
 * Records copies of an animator's state as time-stamped frames and finds them again by time.
 * Recording serializes each state into a temporary blob, copies that into memory from the
 * recorder's allocator and advances the cursor. Start, stop and cursor indices are shared by
 * recording and lookup, with -1 in all three meaning that nothing is recorded. A lookup moves the
 * cursor too, and the next recorded frame takes its time and slot from there.
 */
#include "Runtime/Animator/Component/AvatarPlayback.h"

#include "Runtime/AnimationCore/Records/AvatarRecords.h"
#include "Runtime/AnimationCore/Records/ControllerState.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Serialization/Blobs/OffsetBlobWriter.h"

#include <cstring>

namespace
{
void* CopyBlob(const dynamic_array<uint8_t>& blob, animrt::memory::Allocator& allocator)
{
    void* block = allocator.Allocate(blob.size(), 16);
    if (block != nullptr)
        std::memcpy(block, blob.data(), blob.size());
    return block;
}
} // namespace

AvatarPlayback::AvatarPlayback(MemoryLabel label)
    : m_Allocator(label)
{
}

AvatarPlayback::~AvatarPlayback()
{
    // Runs while m_Allocator is still alive, as members are destroyed only after this body.
    Clear();
}

void AvatarPlayback::Clear()
{
    for (Frame& frame : m_Frames)
        FreeFrame(frame);
    m_Frames.clear();
    m_StartIndex = m_StopIndex = m_CursorIndex = -1;
}

void AvatarPlayback::FreeFrame(Frame& frame)
{
    m_Allocator.Deallocate(frame.avatarState);
    m_Allocator.Deallocate(frame.controllerState);
    frame = Frame {nullptr, nullptr, 0.0f};
}

void AvatarPlayback::SetFrameCapacity(int32_t capacity)
{
    Clear();
    m_FrameCapacity = capacity;
    // The slots start with null pointers, so RecordFrame can free a slot's old contents before its
    // first use too.
    if (capacity > 0)
        m_Frames.resize_initialized(size_t(capacity), Frame {nullptr, nullptr, 0.0f});
}

int32_t AvatarPlayback::Next(int32_t index) const
{
    // A ring of 3 goes 0, 1, 2, 0; without a ring the index just grows. From -1 both give 0, which
    // is how the first frame gets its slot.
    return m_FrameCapacity > 0 ? (index + 1) % m_FrameCapacity : index + 1;
}

void AvatarPlayback::RecordFrame(
    const AvatarState& avatarState, const ControllerState* controllerState, float deltaTime)
{
    if (m_FrameCapacity == -1)
    {
        RADIR_LOG_WARNING("Could not record Animator. Frame allocation has failed.");
        return;
    }
    // Must be read before the cursor advances. The first frame is at 0, so its deltaTime is not
    // used; steps of 0.5 then give 0.5, 1.0 and so on.
    const float time = m_StartIndex == -1 ? 0.0f : CursorTime() + deltaTime;
    dynamic_array<uint8_t> blob(kMemTempAlloc);
    {
        OffsetBlobWriter writer(blob, 0, 0);
        AvatarState copy = avatarState;
        writer.Transfer(copy, "Base");
    }
    Frame frame {static_cast<AvatarState*>(CopyBlob(blob, m_Allocator)), nullptr, time};
    if (controllerState != nullptr)
    {
        blob.clear();
        WriteControllerStateBlob(*controllerState, blob);
        frame.controllerState = static_cast<ControllerState*>(CopyBlob(blob, m_Allocator));
    }
    m_CursorIndex = Next(m_CursorIndex);
    // Either the first frame sets the start, or the ring is full and the oldest frame gives way.
    // With capacity 3 the fourth frame lands in slot 0 and the start moves to 1.
    if (m_CursorIndex == m_StartIndex || m_StartIndex == -1)
        m_StartIndex = Next(m_StartIndex);
    m_StopIndex = m_CursorIndex;
    if (m_FrameCapacity > 0)
    {
        FreeFrame(m_Frames[size_t(m_CursorIndex)]);
        m_Frames[size_t(m_CursorIndex)] = frame;
    }
    else
        m_Frames.push_back(frame);
}

const AvatarPlayback::Frame* AvatarPlayback::FindFrame(float time)
{
    if (m_StartIndex == -1)
        return nullptr;
    int32_t previous = m_StartIndex;
    int32_t found = m_StopIndex;
    for (int32_t index = m_StartIndex;; index = Next(index))
    {
        if (m_Frames[size_t(index)].time > time)
        {
            // Frames at 0, 0.5 and 1.0 asked for 0.7 stop at 1.0 and yield the one at 0.5. If no
            // frame is later, found keeps the newest.
            found = index == m_StartIndex ? index : previous;
            break;
        }
        if (index == m_StopIndex)
            break;
        previous = index;
    }
    m_CursorIndex = found;
    return &m_Frames[size_t(found)];
}

float AvatarPlayback::CursorTime() const
{
    return m_CursorIndex == -1 ? -1.0f : m_Frames[size_t(m_CursorIndex)].time;
}

#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Utilities/ThreadSharedObject.h"

#include <cstdint>

// A recorded command stream that the worker replays: a body of commands that ends with
// DisplayListEnd. Shared by reference count between the recording side and the worker; allocate
// it on the graphics-device label (NewThreadedDisplayList), which the last Release frees.
class ThreadedDisplayList : public ThreadSharedObject
{
public:
    ThreadedDisplayList(const void* data, uint32_t size);

    const uint8_t* GetData() const { return m_Data.data(); }
    uint32_t GetSize() const { return static_cast<uint32_t>(m_Data.size()); }
    // What the recording left behind for the caller: the stage-active flags when it set
    // shaders, and the stencil reference bits.
    bool GetShadersSet() const { return m_ShadersSet; }
    const bool* GetStageActive() const { return m_StageActive; }
    int32_t GetStencilRefBits() const { return m_StencilRefBits; }
    void SetRecordedState(bool shadersSet, const bool* stageActive, int32_t stencilRefBits);

private:
    dynamic_array<uint8_t> m_Data;
    bool m_ShadersSet = false;
    bool m_StageActive[6] = {};
    int32_t m_StencilRefBits = 0;
};

ThreadedDisplayList* NewThreadedDisplayList(const void* data, uint32_t size);
ThreadedDisplayList* NewThreadedDisplayList(
    const void* data, uint32_t size, bool shadersSet, const bool* stageActive, int32_t stencilRefBits);

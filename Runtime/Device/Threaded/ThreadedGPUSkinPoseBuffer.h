#pragma once

#include "Runtime/Device/GPUSkinPoseBuffer.h"

#include <cstdint>

// The client's handle of a skinning pose buffer. The real one stays null for good on a device
// that skins nothing on the GPU; the skinning commands then pass null on.
class ThreadedGPUSkinPoseBuffer : public GPUSkinPoseBuffer
{
public:
    uint32_t GetBoneCount() const override { return boneCount; }
    ~ThreadedGPUSkinPoseBuffer() override = default;

    uint32_t boneCount = 0;
    GPUSkinPoseBuffer* realPoseBuffer = nullptr;
};

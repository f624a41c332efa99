#pragma once

#include <cstdint>

// The bone matrices of one skinned mesh as a back end keeps them for skinning on the GPU; made
// by GfxDevice::CreateGPUSkinPoseBuffer, filled by UpdateSkinPoseBuffer, consumed by SkinOnGPU.
class GPUSkinPoseBuffer
{
public:
    virtual uint32_t GetBoneCount() const = 0;
    virtual ~GPUSkinPoseBuffer() = default;
};

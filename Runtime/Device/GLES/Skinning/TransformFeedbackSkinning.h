#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/Device/GLES/GLApiGLES.h"
#include "Runtime/Device/GLES/Skinning/TFMethod.h"
#include "Runtime/Device/GPUSkinPoseBuffer.h"

#include <cstdint>

struct VertexStreamSource;
class VertexBuffer;

// The GL device's pose buffer: the bone count raised to a multiple of 8 and the method that
// delivers the bones (owned; null until the first update).
class TransformFeedbackSkinPoseBuffer : public GPUSkinPoseBuffer
{
public:
    uint32_t GetBoneCount() const override { return m_BoneCount; }
    ~TransformFeedbackSkinPoseBuffer() override;

    TFMethod* GetMethod() const { return m_Method; }

private:
    friend void UpdateSkinPoseBufferGLES(TransformFeedbackSkinPoseBuffer*, const float*, int);

    uint32_t m_BoneCount = 0;
    TFMethod* m_Method = nullptr;
};

// Channel flags of a skinning job.
enum TransformFeedbackChannelFlags : uint32_t
{
    kSkinCapturePosition = 1u << 0,
    kSkinHasNormals = 1u << 1,
    kSkinHasTangents = 1u << 7,
};

// Uploads `boneCount` 4x4 column-major matrices, choosing or replacing the method as the count
// (raised to a multiple of 8) requires.
void UpdateSkinPoseBufferGLES(TransformFeedbackSkinPoseBuffer* pose, const float* matrices, int boneCount);
// Queues one job: vertexCount vertices of `source` (position, normal when flagged, tangent when
// flagged; packed) with their influence records in `boneStream`, skinned into `destination`.
// With `flush` every queued job runs, grouped by program. A job whose program cannot be built or
// whose pose has never been updated is dropped; its destination keeps its contents.
void SkinOnGPUGLES(const VertexStreamSource& source, VertexBuffer* destination, TransformFeedbackSkinPoseBuffer* pose,
    VertexBuffer* boneStream, int vertexCount, int bonesPerVertex, uint32_t channelFlags, bool flush);
// Deletes every cached program and shader; on device destruction and context loss.
void ClearTransformFeedbackPrograms();

// The program cache's key and the generated vertex source, exposed for checks.
uint64_t TransformFeedbackProgramKey(uint32_t channelFlags, int bonesPerVertex, int methodKind, uint32_t boneCount);
CoreString TransformFeedbackVertexSource(
    int apiLevel, uint32_t channelFlags, int bonesPerVertex, int methodKind, uint32_t boneCount);
CoreString TransformFeedbackFragmentSource(int apiLevel);
size_t TransformFeedbackProgramCount();
size_t PendingTransformFeedbackJobCount();

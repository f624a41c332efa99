/*
 * Creates, fills and frees the bone pose buffers for skinning through transform feedback, and
 * passes the skinning work on to the GLES skinning functions. Without transform feedback support
 * creation returns null, which the update and delete calls accept.
 */
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/Device/GLES/GraphicsCapsGLES.h"
#include "Runtime/Device/GLES/Skinning/TransformFeedbackSkinning.h"

#include <new>

GPUSkinPoseBuffer* GfxDeviceGLES::CreateGPUSkinPoseBuffer()
{
    if (!GetGraphicsCaps().supportsTransformFeedback)
        return nullptr;
    void* memory = AllocateForNew(sizeof(TransformFeedbackSkinPoseBuffer), kMemGfxDevice, 16, __FILE__, __LINE__);
    // Built in place in labelled memory, so it must be released through DeleteGPUSkinPoseBuffer,
    // which runs the destructor itself and frees under the same label; a plain delete would not
    // match.
    return new (memory) TransformFeedbackSkinPoseBuffer();
}

void GfxDeviceGLES::DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    buffer->~GPUSkinPoseBuffer();
    FreeLabeled(buffer, kMemGfxDevice);
}

void GfxDeviceGLES::UpdateSkinPoseBuffer(GPUSkinPoseBuffer* buffer, const Matrix4x4f* bones, int boneCount)
{
    // Null bones are accepted only with a count of zero or less.
    if (buffer == nullptr || (bones == nullptr && boneCount > 0))
        return;
    UpdateSkinPoseBufferGLES(
        static_cast<TransformFeedbackSkinPoseBuffer*>(buffer), bones != nullptr ? bones->GetPtr() : nullptr, boneCount);
}

void GfxDeviceGLES::SkinOnGPU(const VertexStreamSource& source, VertexBuffer* destination, GPUSkinPoseBuffer* pose,
    VertexBuffer* boneStream, int vertexCount, int bonesPerVertex, uint32_t channelFlags, bool flush)
{
    // The cast is unchecked: the pose must come from CreateGPUSkinPoseBuffer.
    SkinOnGPUGLES(source, destination, static_cast<TransformFeedbackSkinPoseBuffer*>(pose), boneStream, vertexCount,
        bonesPerVertex, channelFlags, flush);
}

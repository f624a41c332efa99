// libFuzzer entry over the worker's stream reader on the recording device; built by
// radir_fuzz_target and run by scripts/fuzz, seeded with Fuzz/Corpus.
//
// Pointers in a stream are trusted addresses of the same process, so the input cannot carry
// them: its words become the live stream, except that a word naming a command whose payload
// holds an address the worker follows becomes an unhandled id. Display lists are made by the
// harness itself: byte 0xFF followed by a length byte turns the next bytes into a list body
// (filtered the same way) and writes a CallDisplayList of it.
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/Device/Threaded/GfxCommandId.h"
#include "Runtime/Device/Threaded/GfxCommandWriter.h"
#include "Runtime/Device/Threaded/GfxDeviceWorker.h"
#include "Runtime/Device/Threaded/ThreadedDisplayList.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// Commands whose payload holds no address the worker or the device follows. The data of an
// upload by reference is handed on unread by the device below.
bool IsSafeId(uint32_t id)
{
    switch (id)
    {
    case kGfxCmd_CreateBlendState:
    case kGfxCmd_CreateDepthState:
    case kGfxCmd_CreateStencilState:
    case kGfxCmd_CreateRasterState:
    case kGfxCmd_SetBlendState:
    case kGfxCmd_SetDepthState:
    case kGfxCmd_SetStencilState:
    case kGfxCmd_SetRasterState:
    case kGfxCmd_SetShaderPropertiesShared:
    case kGfxCmd_CreateGpuProgram:
    case kGfxCmd_SetShadersMainThread:
    case kGfxCmd_ReadbackImage:
    case kGfxCmd_SyncAsyncUpload:
    case kGfxCmd_CreateColorSurfacePlatform:
    case kGfxCmd_CreateDepthSurfacePlatform:
    case kGfxCmd_DestroyRenderSurfacePlatform:
    case kGfxCmd_DiscardContents:
    case kGfxCmd_ResolveColorSurface:
    case kGfxCmd_ResolveDepthIntoTexture:
    case kGfxCmd_SetRenderSurfaceParams:
    case kGfxCmd_GrabIntoRenderTexture:
    case kGfxCmd_AllocRenderSurface:
    case kGfxCmd_CopyRenderSurfaceDesc:
    case kGfxCmd_DeallocRenderSurface:
    case kGfxCmd_SetRenderSurfaceName:
    case kGfxCmd_SetBackBufferColorDepthSurface:
    case kGfxCmd_CreateComputeProgram:
    case kGfxCmd_DestroyComputeProgram:
    case kGfxCmd_DispatchComputeProgram:
    case kGfxCmd_BeginDynamicBatching:
    case kGfxCmd_SkinOnGPU:
    case kGfxCmd_CreateIndexBuffer:
    case kGfxCmd_CreateVertexBuffer:
    case kGfxCmd_DeleteBuffer:
    case kGfxCmd_UpdateBuffer:
    case kGfxCmd_EndBufferWrite:
    case kGfxCmd_GetVertexDeclaration:
    case kGfxCmd_DrawBuffers:
    case kGfxCmd_CreateGPUSkinPoseBuffer:
    case kGfxCmd_DeleteGPUSkinPoseBuffer:
    case kGfxCmd_UpdateSkinPoseBuffer:
    case kGfxCmd_SetBufferName:
    case kGfxCmd_HandleInvalidState:
    case kGfxCmd_CaptureScreenshot:
    case kGfxCmd_CreateSparseTexture:
    case kGfxCmd_DynamicBatchMesh:
    case kGfxCmd_PrepareComputeProgram:
    case kGfxCmd_ResolveComputeProgramResources:
    case kGfxCmd_GetComputeBufferData:
    case kGfxCmd_DestroySubProgram:
    case kGfxCmd_DestroyGpuProgram:
    case kGfxCmd_SetGpuProgramName:
    case kGfxCmd_ReleaseSharedMeshData:
    case kGfxCmd_ReleaseSharedTextureData:
    case kGfxCmd_ReleaseAsyncCommandArg:
    case kGfxCmd_IssuePluginEventWithCallback:
    case kGfxCmd_CallDisplayList:
    case kGfxCmd_SwitchStream:
    case kGfxCmd_ReturnStream:
    case kGfxCmd_SetTextures:
    case kGfxCmd_SetRenderTargets:
    case kGfxCmd_DynamicVBODrawChunk:
    // Immediate geometry and batching need their begin commands, which carry addresses.
    case kGfxCmd_ImmediateVertex:
    case kGfxCmd_ImmediateNormal:
    case kGfxCmd_ImmediateColor:
    case kGfxCmd_ImmediateTexCoordAll:
    case kGfxCmd_ImmediateTexCoord:
    case kGfxCmd_ImmediateEnd:
    case kGfxCmd_EndDynamicBatching:
    // A job function and the output records it writes through.
    case kGfxCmd_ScheduleGeometryJobs:
    case kGfxCmd_ScheduleDynamicVBOGeometryJobs:
    // The device adds batch statistics in plain ints, which the client keeps small.
    case kGfxCmd_AddStaticBatchStats:
    case kGfxCmd_AddDynamicBatchStats:
        return false;
    default:
        return true;
    }
}

class FuzzDevice : public RecordingGfxDevice
{
public:
    FuzzDevice()
        : RecordingGfxDevice(kGfxRendererOpenGLES3x)
    {
    }
    void UploadTexture2D(int32_t, int, const uint8_t*, size_t, int, int, int, int, uint32_t, int) override { }
};

void AppendWords(std::vector<uint32_t>& out, const uint8_t* data, size_t size)
{
    for (size_t at = 0; at + 4 <= size; at += 4)
    {
        uint32_t word;
        memcpy(&word, data + at, 4);
        out.push_back(IsSafeId(word) ? word : 10002u);
    }
}

int LogNothing(int, const char*, va_list)
{
    return 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = []
    {
        Thread::InitializeMainThreadID();
        SetConsoleHandler(&LogNothing);
        return true;
    }();
    (void)started;

    std::vector<uint32_t> words;
    std::vector<ThreadedDisplayList*> lists;
    for (size_t at = 0; at < size;)
    {
        if (data[at] == 0xFF && at + 1 < size)
        {
            const size_t length = std::min<size_t>(data[at + 1] * 4u, size - at - 2);
            std::vector<uint32_t> body;
            AppendWords(body, data + at + 2, length);
            ThreadedDisplayList* list = NewThreadedDisplayList(body.data(), uint32_t(body.size() * 4));
            list->AddRef(); // the harness's own, to free a list the worker never reached
            lists.push_back(list);
            words.push_back(kGfxCmd_CallDisplayList);
            if (words.size() % 2 != 0)
                words.push_back(0);
            uint32_t pointerWords[2];
            memcpy(pointerWords, &list, sizeof(list));
            words.insert(words.end(), pointerWords, pointerWords + 2);
            at += 2 + length;
            continue;
        }
        const size_t take = std::min<size_t>(4, size - at);
        AppendWords(words, data + at, take);
        at += take;
    }

    CrossThreadRingBuffer live;
    live.CreateOverExternalMemory(words.data(), uint32_t(words.size() * 4));
    {
        GfxDeviceWorker worker(4, &live);
        worker.AdoptRealDevice(NewGfxDevice<FuzzDevice>());
        worker.Run();
    }
    for (ThreadedDisplayList* list : lists)
    {
        // Still 2: the worker never reached the call, so the sender's reference is ours too.
        if (list->GetRefCount() == 2)
            list->Release(kMemGfxDevice);
        list->Release(kMemGfxDevice);
    }
    return 0;
}

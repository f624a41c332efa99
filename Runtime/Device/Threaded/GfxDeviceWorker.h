#pragma once

#include "Platform/System/DispatchSemaphore.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Streams/CrossThreadRingBuffer.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/Device/GfxDeviceStats.h"
#include "Runtime/Device/Threaded/ClientConstantBufferTable.h"

#include <atomic>
#include <cstdint>
#include <cstring>

class GfxDevice;
class Thread;
class ThreadedDisplayList;

// Owns the real device on behalf of the client device and performs the client's command stream
// on it: on the thread "RadirGfxDeviceWorker" for a threaded client, or on the caller's thread
// for display lists of a direct one. Client records are translated to the real objects kept in
// them. A stream that cannot be read on (an unknown id, a count beyond the fixed arrays, a text
// without its zero, data past the end of a list) stops the worker with an error.
//
// Threads: the worker thread reads the stream and owns the real device; the main thread writes
// the stream and calls WaitForDone, WaitForPresent, WaitOnCPUFence and CopyStatsSnapshot.
class GfxDeviceWorker
{
public:
    GfxDeviceWorker(int maxDepth, CrossThreadRingBuffer* liveStream);
    virtual ~GfxDeviceWorker();
    GfxDeviceWorker(const GfxDeviceWorker&) = delete;
    GfxDeviceWorker& operator=(const GfxDeviceWorker&) = delete;

    virtual void OnUnhandledCommand(int lastId, int id, CrossThreadRingBuffer* stream);
    virtual int GetThreadProcessor() const { return -1; }
    virtual int GetThreadPriority() const { return 2; }
    virtual void Run();

    // Creates the real device for the renderer (null when it cannot) and, with startThread, the
    // worker thread that takes over its context.
    GfxDevice* Startup(int renderer, bool startThread, bool passThrough);
    // Tests and a caller that made its device itself hand it over here; the worker owns it.
    void AdoptRealDevice(GfxDevice* device);

    void RunCommand(CrossThreadRingBuffer* stream);
    // Performs a whole display list on the calling thread (a direct client).
    void ExecuteDisplayList(ThreadedDisplayList* list);
    // The address of a data block's bytes; null when the stream holds no such block.
    const void* ReadData(CrossThreadRingBuffer* stream, uint64_t size, bool byReference);
    // A large block into the scratch (the commands that always send one); null when broken.
    const void* ReadLargeBlock(CrossThreadRingBuffer* stream, uint64_t size);
    // A large block straight into `destination`; a null destination only consumes it.
    bool ReadLargeBlockInto(CrossThreadRingBuffer* stream, void* destination, uint32_t size);

    void WaitForDone() { doneSemaphore.Wait(); }
    void WaitForPresent() { presentSemaphore.Wait(); }
    void WaitOnCPUFence(uint32_t fence);
    void CopyStatsSnapshot(GfxDeviceStats& destination);

    GfxDevice* GetRealDevice() const { return realDevice; }
    bool IsQuit() const { return quit; }
    int GetDepth() const { return depth; }
    int GetPassedFenceCount() const { return passedFenceCount.load(std::memory_order_acquire); }
    CrossThreadRingBuffer* GetCurrentStream() const { return currentStream; }
    // The client's constant buffers, which its commands name by id.
    ClientConstantBufferTable& GetConstantBuffers() { return constantBuffers; }
    // The id last performed, shared by all workers (for the unhandled-command message).
    static int GetLastCommandId();
    static void SetLastCommandId(int id);

private:
    static void* ThreadEntry(void* userData);
    // Stops reading for good after a malformed stream.
    void Stop(const char* message);
    const void* Read(CrossThreadRingBuffer* stream, uint32_t size, uint32_t alignment);
    template<class T> bool ReadValue(CrossThreadRingBuffer* stream, T& value, uint32_t alignment = 4)
    {
        const void* at = Read(stream, sizeof(T), alignment);
        if (at != nullptr)
            memcpy(&value, at, sizeof(T));
        return at != nullptr;
    }
    const char* ReadText(CrossThreadRingBuffer* stream, uint32_t sizeWithZero);

    bool RunPlainCommand(CrossThreadRingBuffer* stream, uint32_t id);
    bool RunValueCommand(CrossThreadRingBuffer* stream, uint32_t id);
    bool RunStateCommand(CrossThreadRingBuffer* stream, uint32_t id);
    bool RunRenderStateCommand(CrossThreadRingBuffer* stream, uint32_t id);
    bool RunGeometryCommand(CrossThreadRingBuffer* stream, uint32_t id);
    bool RunPropertiesCommand(CrossThreadRingBuffer* stream, uint32_t id);
    bool RunProgramCommand(CrossThreadRingBuffer* stream, uint32_t id);
    bool RunContextCommand(CrossThreadRingBuffer* stream, uint32_t id);
    bool RunSurfaceCommand(CrossThreadRingBuffer* stream, uint32_t id);
    bool RunSurfacePairCommand(CrossThreadRingBuffer* stream, uint32_t id);
    bool RunComputeProgramCommand(CrossThreadRingBuffer* stream, uint32_t id);
    void UpdateComputeConstantBuffers(CrossThreadRingBuffer* stream);
    void ConstantBuffersCommand(CrossThreadRingBuffer* stream, bool create);
    void UpdateComputeResources(CrossThreadRingBuffer* stream);
    // A constant buffer's id from its 8-byte field; false when the stream ends.
    bool ReadConstantBufferID(CrossThreadRingBuffer* stream, ComputeBufferID& id);
    void CreateGpuProgram(CrossThreadRingBuffer* stream);
    void SetShadersMainThread(CrossThreadRingBuffer* stream);
    bool RunArgumentsCommand(CrossThreadRingBuffer* stream, uint32_t id);
    bool RunResourceCommand(CrossThreadRingBuffer* stream, uint32_t id);
    bool RunPoseAndNameCommand(CrossThreadRingBuffer* stream, uint32_t id);
    bool RunFlowCommand(CrossThreadRingBuffer* stream, uint32_t id);
    bool RunUploadCommand(CrossThreadRingBuffer* stream, uint32_t id);
    bool RunObjectCommand(CrossThreadRingBuffer* stream, uint32_t id);
    bool RunTargetCommand(CrossThreadRingBuffer* stream, uint32_t id);
    void ScheduleGeometryJobs(CrossThreadRingBuffer* stream, bool dynamicVBO);
    void JobsFinished(CrossThreadRingBuffer* stream);
    void DynamicVBOReleaseChunk(CrossThreadRingBuffer* stream);
    void DynamicVBODrawChunk(CrossThreadRingBuffer* stream);
    void EndBufferWrite(CrossThreadRingBuffer* stream);
    void DrawBuffers(CrossThreadRingBuffer* stream);
    void UploadTexture2D(CrossThreadRingBuffer* stream);
    void CallDisplayList(CrossThreadRingBuffer* stream);
    void EnterDisplayList(ThreadedDisplayList* list);
    void EndDisplayList();
    void ReturnStream(CrossThreadRingBuffer* stream);

    dynamic_array<uint8_t> scratch;
    DispatchSemaphore presentSemaphore;
    DispatchSemaphore fenceSemaphore;
    DispatchSemaphore doneSemaphore;
    Mutex statsMutex;
    GfxDeviceStats statsSnapshot;
    GfxDevice* realDevice = nullptr;
    Thread* thread = nullptr;
    CrossThreadRingBuffer* currentStream;
    CrossThreadRingBuffer* liveStream;
    CrossThreadRingBuffer** listReaders = nullptr;
    ThreadedDisplayList** listStack = nullptr;
    int32_t depth = 0;
    int32_t maxDepth;
    std::atomic<int32_t> passedFenceCount {0};
    bool quit = false;
    ClientConstantBufferTable constantBuffers;
};

// The registry of secondary streams that the stream-return command hands back.
void RegisterGfxWorkerStream(CrossThreadRingBuffer* stream);
// Moves the returned streams out into `out` (at most `capacity`); the number moved.
int TakeReturnedGfxWorkerStreams(CrossThreadRingBuffer** out, int capacity);

#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/InstanceID.h"
#include "Runtime/Serialization/Loading/PreloadManagerOperation.h"
#include "Runtime/Serialization/Loading/ThreadedIntegrationQueues.h"

#include <cstdint>

class Object;

// Asynchronous device uploads of streamed textures, installed by the graphics layer. Without
// it every texture integrates as soon as it is read.
struct AsyncUploadHooks
{
    // Loading thread: starts the object's upload; a non-zero fence means it must be waited for.
    uint64_t (*requestUpload)(Object& texture, uint64_t& request);
    // Main thread: whether the device has passed the fence.
    bool (*isUploadDone)(uint64_t request, uint64_t fence);
    // Main thread: moves the uploads on while loaded textures wait for them.
    void (*processUploads)();
};
void SetAsyncUploadHooks(const AsyncUploadHooks* hooks);
// Main thread: moves the device's uploads on with the current quality level's time slice and
// buffer size. The preload manager calls it at every integration step; nothing without hooks.
void ProcessAsyncUploadsForLoading();

// Loading thread, once per object read: queues streamed classes (textures, meshes, clips) for
// integration while the load goes on. `queues` is a ThreadedIntegrationQueues.
void QueueLoadedObjectForIntegration(Object* object, void* queues);

// Loads objects on the loading thread and hands them to the main thread through lock-free
// queues, where they join the live object set within each frame's budget.
class LoadOperation : public PreloadManagerOperation
{
public:
    // Main thread, concurrent with the loading thread. True when both queues are empty.
    bool IntegrateQueuedObjects(int milliseconds);

    dynamic_array<InstanceID>& GetInstanceIDsToLoad() { return m_InstanceIDsToLoad; }
    ThreadedIntegrationQueues& GetQueues() { return m_Queues; }

    void RunOnLoadingThread() override;
    bool IntegrateWithinBudget(int milliseconds) override;
    void IntegrateMainThread() override;

    LoadOperation();

protected:
    ~LoadOperation() override;

    dynamic_array<InstanceID> m_InstanceIDsToLoad;
    ThreadedIntegrationQueues m_Queues;
};

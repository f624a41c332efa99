#include "Runtime/Serialization/Loading/LoadOperation.h"

#include "Runtime/ObjectModel/ClassIDs.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Serialization/Loading/PreloadManager.h"
#include "Runtime/Serialization/Loading/ProceduralLoadingHooks.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"

namespace
{
// Classes that stream into the live object set while the load goes on.

const AsyncUploadHooks* s_UploadHooks = nullptr;
} // namespace

void SetAsyncUploadHooks(const AsyncUploadHooks* hooks)
{
    s_UploadHooks = hooks;
}

void ProcessAsyncUploadsForLoading()
{
    if (s_UploadHooks != nullptr && s_UploadHooks->processUploads != nullptr)
        s_UploadHooks->processUploads();
}

void QueueLoadedObjectForIntegration(Object* object, void* userData)
{
    ThreadedIntegrationQueues& queues = *static_cast<ThreadedIntegrationQueues*>(userData);
    const int classID = object->GetClassID();
    if (s_UploadHooks != nullptr && s_UploadHooks->requestUpload != nullptr
        && Object::IsDerivedFromClassID(classID, kTexture2DClassID))
    {
        UploadRecord record {};
        record.fence = s_UploadHooks->requestUpload(*object, record.request);
        if (record.fence != 0)
        {
            record.instanceID = object->GetInstanceID();
            queues.uploads.Push(&record);
            return;
        }
    }
    if (Object::IsDerivedFromClassID(classID, kAnimationClipClassID)
        || Object::IsDerivedFromClassID(classID, kTextureClassID)
        || Object::IsDerivedFromClassID(classID, kMeshClassID))
    {
        const InstanceID instanceID = object->GetInstanceID();
        queues.objects.Push(&instanceID);
    }
}

LoadOperation::LoadOperation()
    : m_InstanceIDsToLoad(kMemThread)
{
}

LoadOperation::~LoadOperation() = default;

// Each record costs one integration, checked against the clock before it. The loading thread may
// hold the integration mutex for a whole file; then the record stays queued for a later frame.
bool LoadOperation::IntegrateQueuedObjects(int milliseconds)
{
    BlockRecordQueue& objects = m_Queues.objects;
    BlockRecordQueue& uploads = m_Queues.uploads;
    if (objects.IsEmpty() && uploads.IsEmpty())
        return true;
    PersistentManager& manager = *GetPersistentManager();
    // The frame's clock, so that the budget is measured the way the frame measures it.
    PreloadManager& preload = GetPreloadManager();
    const uint64_t start = preload.GetTimeNanoseconds();
    auto elapsed = [&preload, start]() { return int64_t((preload.GetTimeNanoseconds() - start) / 1000000u); };

    while (elapsed() < milliseconds)
    {
        const void* record = objects.Front();
        if (record == nullptr)
            break;
        if (!manager.TryTakeCompletedThreadedObject(*static_cast<const InstanceID*>(record)))
            return false;
        objects.PopFront();
    }
    while (elapsed() < milliseconds)
    {
        const UploadRecord* record = static_cast<const UploadRecord*>(uploads.Front());
        if (record == nullptr)
            break;
        // Textures integrate in load order: the first unfinished upload holds back the rest.
        if (s_UploadHooks != nullptr && s_UploadHooks->isUploadDone != nullptr
            && !s_UploadHooks->isUploadDone(record->request, record->fence))
            return false;
        if (!manager.TryTakeCompletedThreadedObject(record->instanceID))
            return false;
        uploads.PopFront();
    }
    return objects.IsEmpty() && uploads.IsEmpty();
}

bool LoadOperation::IntegrateWithinBudget(int milliseconds)
{
    // Stays queued while substances are generated, so its materials complete with it.
    if (!IntegrateQueuedObjects(milliseconds))
        return false;
    const ProceduralLoadingHooks* substances = GetProceduralLoadingHooks();
    return substances == nullptr || !substances->isProcessing();
}

void LoadOperation::IntegrateMainThread()
{
    m_Queues.FreeBlocks();
}

void LoadOperation::RunOnLoadingThread()
{
    PersistentManager& manager = *GetPersistentManager();
    LoadProgress progress;
    progress.target = &m_Progress;
    progress.scale = 0.9f;
    progress.total = float(m_InstanceIDsToLoad.size());
    progress.callbacks.push_back({&QueueLoadedObjectForIntegration, &m_Queues});
    manager.LoadObjectsThreaded(m_InstanceIDsToLoad.data(), int(m_InstanceIDsToLoad.size()), &progress);
    manager.CollectThreadedIDs(m_Queues.objects);
    m_InstanceIDsToLoad.clear_dealloc();
    m_Progress = 1.0f;
}

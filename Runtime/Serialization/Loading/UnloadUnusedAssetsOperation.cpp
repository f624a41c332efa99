/*
 * Queues the cleanup of unused assets like any load, so it is completed in turn, after the
 * operations the loading thread took before it.
 */
#include "Runtime/Serialization/Loading/UnloadUnusedAssetsOperation.h"

#include "Runtime/Serialization/Loading/PreloadManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/UnloadUnusedAssets.h"

UnloadUnusedAssetsOperation::UnloadUnusedAssetsOperation(bool includeManagedReferences)
    : m_IncludeManagedReferences(includeManagedReferences)
{
}

void UnloadUnusedAssetsOperation::RunOnLoadingThread()
{
    GetPersistentManager()->UnloadUnusedStreams();
}

void UnloadUnusedAssetsOperation::IntegrateMainThread()
{
    UnloadUnusedAssets(m_IncludeManagedReferences);
    // Progress goes from 0 to 1 in one step, just before the manager marks the operation done.
    m_Progress = 1.0f;
}

UnloadUnusedAssetsOperation* CreateUnloadUnusedAssetsOperation(bool includeManagedReferences)
{
    UnloadUnusedAssetsOperation* operation = new UnloadUnusedAssetsOperation(includeManagedReferences);
    GetPreloadManager().QueueOperation(operation);
    return operation;
}

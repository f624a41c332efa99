#pragma once

#include "Runtime/Serialization/Loading/PreloadManagerOperation.h"

// Closes the serialized files nothing needs on the loading thread, then frees the unused assets
// on the main thread while the loading thread waits, so nothing loads during the collection.
class UnloadUnusedAssetsOperation : public PreloadManagerOperation
{
public:
    explicit UnloadUnusedAssetsOperation(bool includeManagedReferences);

    void RunOnLoadingThread() override;
    void IntegrateMainThread() override;
    bool LetsLoadingThreadContinue() override { return false; }

    bool GetIncludeManagedReferences() const { return m_IncludeManagedReferences; }

private:
    bool m_IncludeManagedReferences;
};

// Queued at once; returned with the creator's reference.
UnloadUnusedAssetsOperation* CreateUnloadUnusedAssetsOperation(bool includeManagedReferences);

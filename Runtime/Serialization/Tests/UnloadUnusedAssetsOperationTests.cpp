#include "Runtime/Serialization/Loading/LoadSceneOperation.h"
#include "Runtime/Serialization/Loading/PreloadManager.h"
#include "Runtime/Serialization/Loading/UnloadUnusedAssetsOperation.h"
#include "Runtime/Serialization/Tests/PersistentManagerTestSupport.h"

#include <gtest/gtest.h>

namespace
{
size_t CountOfClass()
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindObjectsOfType(PersistenceTestAsset::kClassID, objects, false);
    return objects.size();
}

class UnloadUnusedAssetsOperationTest : public PersistentManagerTest
{
protected:
    void TearDown() override
    {
        DestroyPreloadManager();
        PersistentManagerTest::TearDown();
    }
};
} // namespace

// The collection holds the loading thread from the end of its loading half until the main thread
// has run it, so a load queued behind it does not start meanwhile.
TEST_F(UnloadUnusedAssetsOperationTest, CollectionHoldsTheLoadingThreadUntilItHasRun)
{
    CreateAsset(1, "Unreferenced");
    const std::string path = PathTo("level1");
    WriteAndForget(path, {{CreateAsset(2), 1}});

    // A scene waiting for activation keeps everything behind it from completing.
    LoadSceneOperation* front = new LoadSceneOperation(nullptr, path.c_str(), 1, false);
    front->SetAllowSceneActivation(false);
    GetPreloadManager().QueueOperation(front);
    UnloadUnusedAssetsOperation* collection = CreateUnloadUnusedAssetsOperation(true);
    EXPECT_EQ(collection->GetRefCount(), 2);
    EXPECT_TRUE(collection->GetIncludeManagedReferences());
    EXPECT_FALSE(collection->LetsLoadingThreadContinue());
    LoadSceneOperation* later = new LoadSceneOperation(nullptr, path.c_str(), 1, false);
    GetPreloadManager().QueueOperation(later);

    for (int i = 0; i < 20000 && collection->GetState() != PreloadManagerOperation::kLoaded; ++i)
    {
        GetPreloadManager().IntegrateOnMainThread();
        Thread::Sleep(0.0005);
    }
    ASSERT_EQ(collection->GetState(), PreloadManagerOperation::kLoaded);
    Thread::Sleep(0.03);
    EXPECT_EQ(later->GetState(), PreloadManagerOperation::kQueuedOrRunning);
    EXPECT_EQ(later->GetProgress(), 0.0f);
    EXPECT_EQ(CountOfClass(), 1u);

    front->SetAllowSceneActivation(true);
    for (int i = 0; i < 100 && !collection->IsDone(); ++i)
        GetPreloadManager().IntegrateOnMainThread();
    ASSERT_TRUE(collection->IsDone());
    EXPECT_TRUE(front->IsDone());
    EXPECT_FLOAT_EQ(collection->GetProgress(), 1.0f);
    // Neither the run-time asset nor the first scene's asset is referenced by anything.
    EXPECT_EQ(CountOfClass(), 0u);

    GetPreloadManager().FinishAllOperations();
    EXPECT_TRUE(later->IsDone());
    EXPECT_EQ(CountOfClass(), 1u);
    front->Release();
    collection->Release();
    later->Release();
}

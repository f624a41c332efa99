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

    UnloadUnusedAssetsOperation* collection = CreateUnloadUnusedAssetsOperation(true);
    EXPECT_EQ(collection->GetRefCount(), 2);
    EXPECT_TRUE(collection->GetIncludeManagedReferences());
    EXPECT_FALSE(collection->LetsLoadingThreadContinue());
    LoadSceneOperation* load = new LoadSceneOperation(nullptr, path.c_str(), 1, false);
    GetPreloadManager().QueueOperation(load);

    // No budget: starts the thread and completes nothing.
    GetPreloadManager().IntegrateNext(0, 0);
    for (int i = 0; i < 20000 && collection->GetState() != PreloadManagerOperation::kLoaded; ++i)
        Thread::Sleep(0.0005);
    ASSERT_EQ(collection->GetState(), PreloadManagerOperation::kLoaded);
    Thread::Sleep(0.03);
    EXPECT_EQ(load->GetState(), PreloadManagerOperation::kQueuedOrRunning);
    EXPECT_EQ(load->GetProgress(), 0.0f);
    EXPECT_EQ(CountOfClass(), 1u);

    GetPreloadManager().IntegrateNext(0, PreloadManager::kNoTimeLimit);
    EXPECT_TRUE(collection->IsDone());
    EXPECT_FLOAT_EQ(collection->GetProgress(), 1.0f);
    EXPECT_EQ(CountOfClass(), 0u);

    GetPreloadManager().FinishAllOperations();
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(CountOfClass(), 1u);
    collection->Release();
    load->Release();
}

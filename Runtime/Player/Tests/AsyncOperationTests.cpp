/*
 * Checks how an AsyncOperation counts its references and how it reports completion to a waiting
 * coroutine. A small subclass lets a test set the progress by hand and counts its own deletions,
 * while two plain callbacks append text to a shared list, so a test can compare which callbacks
 * ran and in what order. The fixture resets that shared state before each test. An operation
 * starts with one reference, which the test that made it has to give back.
 */
#include "Runtime/ObjectModel/AsyncOperation.h"

#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/Tests/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
std::vector<std::string> gCalls;
int gDeleted;

// A load that is done once its progress reaches 1.
class TestOperation : public AsyncOperation
{
public:
    bool IsDone() override { return progress >= 1.0f; }
    float GetProgress() override { return progress; }
    float progress = 0.0f;

protected:
    // Protected, so a test can neither delete an operation nor put one on the stack; it has to go
    // through Release.
    ~TestOperation() override { ++gDeleted; }
};

// Reads both arguments, so neither the owner nor the user data may be gone by the time it runs.
void Completed(Object* owner, void* userData)
{
    gCalls.push_back("completed:" + std::string(owner->GetClassName()) + ":" + static_cast<const char*>(userData));
}

void CleanedUp(void* userData)
{
    gCalls.push_back("cleanup:" + std::string(static_cast<const char*>(userData)));
}

class AsyncOperationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        gCalls.clear();
        gDeleted = 0;
    }
    // Three characters and the terminator. A writable array converts to the void* user data
    // without a cast.
    char coroutine[4] = "co1";
};

TEST_F(AsyncOperationTest, TheLastReleaseDeletesTheOperation)
{
    TestOperation* operation = new TestOperation;
    EXPECT_EQ(operation->GetRefCount(), 1);
    operation->Retain();
    // The count goes 1, 2, 1, so nothing may be deleted before the second Release.
    operation->Release();
    EXPECT_EQ(gDeleted, 0);
    operation->Release();
    EXPECT_EQ(gDeleted, 1);
}

TEST_F(AsyncOperationTest, ReferencesTakenOnManyThreadsBalanceOut)
{
    TestOperation* operation = new TestOperation;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [operation]
            {
                // The creating thread keeps its own reference, so the count cannot reach 0 in
                // these loops. An update lost in one of the 40000 pairs would leave a final count
                // other than 1.
                for (int i = 0; i < 10000; ++i)
                {
                    operation->Retain();
                    operation->Release();
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(operation->GetRefCount(), 1);
    operation->Release();
    EXPECT_EQ(gDeleted, 1);
}

TEST_F(AsyncOperationTest, ProgressAndDoneComeFromTheOperationAndTheBaseAnswersDefaults)
{
    TestOperation* operation = new TestOperation;
    EXPECT_FALSE(operation->IsDone());
    operation->progress = 0.5f;
    EXPECT_FLOAT_EQ(operation->GetProgress(), 0.5f);
    operation->progress = 1.0f;
    EXPECT_TRUE(operation->IsDone());

    // TestOperation overrides neither setter, so the base takes both calls and goes on answering
    // its defaults.
    operation->SetPriority(7);
    operation->SetAllowSceneActivation(false);
    EXPECT_EQ(operation->GetPriority(), 0);
    EXPECT_TRUE(operation->GetAllowSceneActivation());
    operation->Release();
}

TEST_F(AsyncOperationTest, CompletionReachesALiveOwnerThenCleansUpOnce)
{
    ScopedManager<QualitySettings> owner;
    TestOperation* operation = new TestOperation;
    operation->SetCoroutineCallback(&Completed, owner.object, coroutine, &CleanedUp);
    EXPECT_TRUE(operation->HasCoroutineCallback());
    // Completion has to come before the cleanup, because Completed still reads the user data that
    // the cleanup ends.
    operation->InvokeCoroutine();
    EXPECT_EQ(gCalls, (std::vector<std::string> {"completed:QualitySettings:co1", "cleanup:co1"}));
    EXPECT_FALSE(operation->HasCoroutineCallback());

    operation->InvokeCoroutine();
    operation->CleanupCoroutine();
    EXPECT_EQ(gCalls.size(), 2u) << "an unlinked coroutine is not called again";
    operation->Release();
}

TEST_F(AsyncOperationTest, ADestroyedOwnerGetsNoCompletionButTheCoroutineIsStillCleanedUp)
{
    TestOperation* operation = new TestOperation;
    {
        // The inner scope destroys the owner while the operation is still linked to it.
        // InvokeCoroutine has to notice this, since Completed would call GetClassName on a dead
        // object.
        ScopedManager<QualitySettings> owner;
        operation->SetCoroutineCallback(&Completed, owner.object, coroutine, &CleanedUp);
    }
    operation->InvokeCoroutine();
    EXPECT_EQ(gCalls, (std::vector<std::string> {"cleanup:co1"}));
    EXPECT_FALSE(operation->HasCoroutineCallback());
    operation->Release();
}

TEST_F(AsyncOperationTest, AnAbandonedOperationOnlyCleansUp)
{
    ScopedManager<QualitySettings> owner;
    TestOperation* operation = new TestOperation;
    operation->CleanupCoroutine();
    EXPECT_TRUE(gCalls.empty()) << "nothing waits yet";
    operation->SetCoroutineCallback(&Completed, owner.object, coroutine, &CleanedUp);
    // The owner is alive here, yet only the cleanup runs: this path reports no completion.
    operation->CleanupCoroutine();
    EXPECT_EQ(gCalls, (std::vector<std::string> {"cleanup:co1"}));
    EXPECT_FALSE(operation->HasCoroutineCallback());
    operation->Release();
}
} // namespace

#include "Runtime/Serialization/Loading/LoadOperation.h"
#include "Runtime/Serialization/Loading/ProceduralLoadingHooks.h"
#include "Runtime/Serialization/Loading/PreloadManager.h"
#include "Runtime/Serialization/Loading/PreloadManagerOperation.h"
#include "Runtime/Serialization/Tests/PersistentManagerTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

namespace
{
std::atomic<uint64_t> s_FakeNanoseconds {0};
uint64_t FakeClock()
{
    return s_FakeNanoseconds.load();
}

bool WaitUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// What the operations did, in order, from both threads.
struct Journal
{
    std::mutex mutex;
    std::vector<std::string> ran;
    std::vector<std::string> completed;

    void Add(std::vector<std::string>& list, const std::string& name)
    {
        std::lock_guard<std::mutex> lock(mutex);
        list.push_back(name);
    }
    std::vector<std::string> Ran()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return ran;
    }
};

// A gate the loading half waits at until the test opens it.
struct Gate
{
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;

    void Open()
    {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        opened.notify_all();
    }
    void Wait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        opened.wait(lock, [this] { return open; });
    }
};

class FakeOperation : public PreloadManagerOperation
{
public:
    FakeOperation(std::string name, Journal& journal, int priority = 0)
        : m_Name(std::move(name))
        , m_Journal(journal)
    {
        SetPriority(priority);
    }

    void RunOnLoadingThread() override
    {
        char threadName[32] = {};
        pthread_getname_np(pthread_self(), threadName, sizeof(threadName));
        m_ThreadName = threadName;
        m_Journal.Add(m_Journal.ran, m_Name);
        if (gate != nullptr)
            gate->Wait();
        if (loadingMilliseconds != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(loadingMilliseconds));
    }
    bool IntegrateWithinBudget(int milliseconds) override
    {
        budgets.push_back(milliseconds);
        if (finishLoadingInsideBudgetCall)
        {
            finishLoadingInsideBudgetCall = false;
            gate->Open();
            WaitUntil([this] { return GetState() == kLoaded; });
        }
        return ready;
    }
    void IntegrateMainThread() override
    {
        m_Journal.Add(m_Journal.completed, m_Name);
        s_FakeNanoseconds += integrationNanoseconds;
    }
    bool NeedsImmediateCompletion() override { return immediate; }
    bool LetsLoadingThreadContinue() override { return letsThreadContinue; }
    bool GetAllowSceneActivation() override { return allowActivation; }
    void SetAllowSceneActivation(bool allow) override { allowActivation = allow; }

    const std::string& ThreadName() const { return m_ThreadName; }

    Gate* gate = nullptr;
    int loadingMilliseconds = 0;
    uint64_t integrationNanoseconds = 0;
    std::atomic<bool> ready {true};
    std::atomic<bool> allowActivation {true};
    bool immediate = false;
    bool letsThreadContinue = true;
    bool finishLoadingInsideBudgetCall = false;
    std::vector<int> budgets;

private:
    std::string m_Name;
    Journal& m_Journal;
    std::string m_ThreadName;
};

class PreloadManagerTest : public PersistentManagerTest
{
protected:
    void SetUp() override
    {
        PersistentManagerTest::SetUp();
        s_FakeNanoseconds = 0;
        // Time moves only when an operation says so, so a busy machine splits no frame.
        GetPreloadManager().SetClock(&FakeClock);
    }
    void TearDown() override
    {
        DestroyPreloadManager();
        for (FakeOperation* operation : m_Operations)
            operation->Release();
        PersistentManagerTest::TearDown();
    }

    // Not yet queued: what the loading thread reads is set here first, as once queued a running
    // thread may take the operation at once. The test keeps its own reference until tear-down.
    FakeOperation& Unqueued(const std::string& name, int priority = 0)
    {
        FakeOperation* operation = new FakeOperation(name, m_Journal, priority);
        m_Operations.push_back(operation);
        return *operation;
    }
    FakeOperation& Queue(FakeOperation& operation)
    {
        GetPreloadManager().QueueOperation(&operation);
        return operation;
    }
    FakeOperation& Queue(const std::string& name, int priority = 0) { return Queue(Unqueued(name, priority)); }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            GetPreloadManager().IntegrateOnMainThread();
    }

    Journal m_Journal;
    std::vector<FakeOperation*> m_Operations;
};

int s_Completions = 0;
int s_Cleanups = 0;
void CountCompletion(Object*, void*)
{
    ++s_Completions;
}
void CountCleanup(void*)
{
    ++s_Cleanups;
}
} // namespace

TEST(PreloadManagerBudget, TableByThreadPriority)
{
    const int expected[][2] = {{-1, 4}, {0, 2}, {1, 4}, {2, 10}, {3, 4}, {4, 50}, {5, 4}};
    for (const auto& row : expected)
        EXPECT_EQ(PreloadManager::GetIntegrationBudgetForPriority(row[0]), row[1]) << "priority " << row[0];
}

TEST_F(PreloadManagerTest, ThreadStartsLazilyUnderItsNameAndCompletesOnTheMainThread)
{
    PreloadManager& manager = GetPreloadManager();
    EXPECT_EQ(manager.GetThread().GetPriority(), kBelowNormalPriority);
    EXPECT_EQ(manager.GetIntegrationBudget(), 4);
    FakeOperation& operation = Queue("A");
    EXPECT_FALSE(manager.IsThreadRunning());
    EXPECT_TRUE(manager.HasPendingWork());

    int frames = 0;
    while (!operation.IsDone() && frames < 10000)
    {
        manager.IntegrateOnMainThread();
        ++frames;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ASSERT_TRUE(operation.IsDone());
    EXPECT_TRUE(manager.IsThreadRunning());
    EXPECT_EQ(operation.ThreadName(), "RadirPreload");
    EXPECT_FALSE(manager.HasPendingWork());
    // The manager's reference is gone; the test's remains.
    EXPECT_EQ(operation.GetRefCount(), 1);
}

// Equal priorities run in queue order, a higher priority jumps the operations not yet started,
// and completion follows the order the thread took them, whatever their priorities.
TEST_F(PreloadManagerTest, TakenByPriorityThenQueueOrderAndCompletedInTakeOrder)
{
    Gate gate;
    FakeOperation& first = Queue("A", 0);
    first.gate = &gate;
    Frames(1);
    ASSERT_TRUE(WaitUntil([this] { return m_Journal.Ran().size() == 1; }));
    Queue("B", 0);
    Queue("C", 5);
    Queue("D", 0);
    Queue("E", 5);
    gate.Open();
    GetPreloadManager().FinishAllOperations();

    const std::vector<std::string> expected = {"A", "C", "E", "B", "D"};
    EXPECT_EQ(m_Journal.Ran(), expected);
    EXPECT_EQ(m_Journal.completed, expected);
    EXPECT_EQ(GetPreloadManager().GetThread().GetPriority(), kBelowNormalPriority);
}

// The frame's budget is spent in whole elapsed milliseconds: a call is made while at least 1 ms
// remains, and it receives what remains.
TEST_F(PreloadManagerTest, FrameBudgetOnAnInjectedClock)
{
    struct Case
    {
        uint64_t nanosecondsPerOperation;
        size_t completedInFirstFrame;
        std::vector<int> budgets;
    };
    const Case cases[] = {
        {3000000, 2, {4, 1}},
        // 1.9 ms each: 1, 3 and then 5 whole milliseconds elapsed.
        {1900000, 3, {4, 3, 1}},
        {5000000, 1, {4}},
    };
    for (const Case& test : cases)
    {
        DestroyPreloadManager();
        m_Journal.completed.clear();
        GetPreloadManager().SetClock(&FakeClock);
        std::vector<FakeOperation*> operations;
        for (int i = 0; i < 4; ++i)
        {
            FakeOperation& operation = Queue(std::to_string(i));
            operation.ready = false;
            operation.integrationNanoseconds = test.nanosecondsPerOperation;
            operations.push_back(&operation);
        }
        Frames(1);
        ASSERT_TRUE(WaitUntil([&] { return operations.back()->GetState() == PreloadManagerOperation::kLoaded; }));
        std::vector<int> budgets;
        for (FakeOperation* operation : operations)
        {
            operation->ready = true;
            operation->budgets.clear();
        }
        Frames(1);
        EXPECT_EQ(m_Journal.completed.size(), test.completedInFirstFrame);
        for (FakeOperation* operation : operations)
            budgets.insert(budgets.end(), operation->budgets.begin(), operation->budgets.end());
        EXPECT_EQ(budgets, test.budgets) << test.nanosecondsPerOperation;
    }
}

// The state is read before the budget call: an operation whose loading half ends during that
// call completes in the next step, not this one.
TEST_F(PreloadManagerTest, StateIsReadBeforeTheBudgetCall)
{
    Gate gate;
    FakeOperation& operation = Queue("A");
    operation.gate = &gate;
    Frames(1);
    ASSERT_TRUE(WaitUntil([this] { return m_Journal.Ran().size() == 1; }));
    operation.finishLoadingInsideBudgetCall = true;
    Frames(1);
    EXPECT_EQ(operation.GetState(), PreloadManagerOperation::kLoaded);
    EXPECT_FALSE(operation.IsDone());
    Frames(1);
    EXPECT_TRUE(operation.IsDone());
}

TEST_F(PreloadManagerTest, DisallowedActivationHoldsBackEveryOperationBehindIt)
{
    FakeOperation& held = Queue("A");
    held.allowActivation = false;
    FakeOperation& behind = Queue("B");
    Frames(1);
    ASSERT_TRUE(WaitUntil([&] { return behind.GetState() == PreloadManagerOperation::kLoaded; }));
    Frames(5);
    EXPECT_FALSE(held.IsDone());
    EXPECT_FALSE(behind.IsDone());

    held.allowActivation = true;
    Frames(1);
    EXPECT_TRUE(held.IsDone());
    EXPECT_TRUE(behind.IsDone());

    // Finishing everything ignores the activation flag.
    FakeOperation& again = Queue("C");
    again.allowActivation = false;
    GetPreloadManager().FinishAllOperations();
    EXPECT_TRUE(again.IsDone());
}

TEST_F(PreloadManagerTest, ImmediateCompletionFinishesEverythingQueuedInOneFrame)
{
    FakeOperation& earlier = Queue("A");
    earlier.loadingMilliseconds = 20;
    FakeOperation& urgent = Queue("B");
    urgent.immediate = true;
    Frames(1);
    EXPECT_TRUE(earlier.IsDone());
    EXPECT_TRUE(urgent.IsDone());
    EXPECT_FALSE(GetPreloadManager().HasPendingWork());
}

// Streamed textures wait for the device's uploads, and a synchronous load blocks the player loop
// that otherwise moves them on: every integration step does it, with or without work queued.
TEST_F(PreloadManagerTest, EveryIntegrationStepMovesTheDeviceUploadsOn)
{
    static int s_UploadSteps = 0;
    s_UploadSteps = 0;
    const AsyncUploadHooks hooks {nullptr, nullptr, [] { ++s_UploadSteps; }};
    SetAsyncUploadHooks(&hooks);
    struct Uninstall
    {
        ~Uninstall() { SetAsyncUploadHooks(nullptr); }
    } uninstall;

    GetPreloadManager().IntegrateNext(0, 4);
    EXPECT_EQ(s_UploadSteps, 1);
    FakeOperation& operation = Queue("A");
    GetPreloadManager().FinishAllOperations();
    EXPECT_TRUE(operation.IsDone());
    EXPECT_GE(s_UploadSteps, 2);
}

// While procedural substances are being generated, every integration step moves them on (forced
// steps skip their animation) and a load operation stays queued.
TEST_F(PreloadManagerTest, SubstancesInProgressAreSteppedAndHoldBackTheLoadOperation)
{
    static bool s_Processing = false;
    static std::vector<bool> s_Updates;
    s_Processing = false;
    s_Updates.clear();
    const ProceduralLoadingHooks hooks {
        [] { return s_Processing; }, [](bool skipAnimation) { s_Updates.push_back(skipAnimation); }, nullptr};
    SetProceduralLoadingHooks(&hooks);
    struct Uninstall
    {
        ~Uninstall() { SetProceduralLoadingHooks(nullptr); }
    } uninstall;

    GetPreloadManager().IntegrateNext(0, 4);
    EXPECT_TRUE(s_Updates.empty()) << "nothing to generate";
    s_Processing = true;
    GetPreloadManager().IntegrateNext(0, 4);
    GetPreloadManager().IntegrateNext(PreloadManager::kForceWithoutStartingThread, 4);
    EXPECT_EQ(s_Updates, (std::vector<bool> {false, true}));

    LoadOperation* load = new LoadOperation();
    EXPECT_FALSE(load->IntegrateWithinBudget(4)) << "its objects are in, its substances are not";
    s_Processing = false;
    EXPECT_TRUE(load->IntegrateWithinBudget(4));
    load->Release();
}

// An operation that does not let the thread continue keeps every later operation from starting
// until the main thread has completed it.
TEST_F(PreloadManagerTest, OperationHoldingTheThreadBlocksLaterLoads)
{
    FakeOperation& holding = Queue("U");
    holding.letsThreadContinue = false;
    holding.ready = false;
    Queue("B");
    Frames(1);
    ASSERT_TRUE(WaitUntil([&] { return holding.GetState() == PreloadManagerOperation::kLoaded; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(m_Journal.Ran(), std::vector<std::string>({"U"}));

    holding.ready = true;
    Frames(1);
    EXPECT_TRUE(holding.IsDone());
    EXPECT_TRUE(WaitUntil([this] { return m_Journal.Ran().size() == 2; }));
}

// Frames on a simulated clock: a slow loading thread (the machine busy) delays no completion. The
// frame after the queueing completes what is allowed, the unused-asset collection that holds the
// thread and the load behind it included; a held activation is loaded by then and completes, with
// the slow load queued behind it, on the first frame after it is allowed.
TEST_F(PreloadManagerTest, WaitingForTheLoadingThreadCompletesOnTheFrameTheGameGives)
{
    GetPreloadManager().SetWaitsForLoadingThread(true);
    FakeOperation& slow = Queue("A");
    slow.loadingMilliseconds = 60;
    FakeOperation& holding = Queue("U");
    holding.letsThreadContinue = false;
    FakeOperation& behind = Queue("B");
    behind.loadingMilliseconds = 30;
    Frames(1);
    EXPECT_TRUE(slow.IsDone());
    EXPECT_TRUE(holding.IsDone());
    EXPECT_TRUE(behind.IsDone());

    FakeOperation& held = Unqueued("C");
    held.allowActivation = false;
    held.loadingMilliseconds = 30;
    FakeOperation& later = Unqueued("D");
    later.loadingMilliseconds = 60;
    Queue(held);
    Queue(later);
    Frames(1);
    EXPECT_EQ(held.GetState(), PreloadManagerOperation::kLoaded);
    EXPECT_FALSE(later.IsDone());
    held.allowActivation = true;
    Frames(1);
    EXPECT_TRUE(held.IsDone());
    EXPECT_TRUE(later.IsDone());
    EXPECT_EQ(m_Journal.completed, std::vector<std::string>({"A", "U", "B", "C", "D"}));
}

// Quit during a load: the started operation is completed with its callback, the ones never
// started lose their callbacks (clean-up still runs) and the thread ends. A later queue starts
// the thread again.
TEST_F(PreloadManagerTest, ShutdownCompletesStartedOperationsAndDropsPendingOnes)
{
    s_Completions = 0;
    s_Cleanups = 0;
    PersistenceTestAsset* owner = CreateAsset(1);
    FakeOperation& started = Queue("A");
    started.loadingMilliseconds = 40;
    started.SetCoroutineCallback(&CountCompletion, owner, nullptr, &CountCleanup);
    FakeOperation& pendingB = Queue("B");
    pendingB.SetCoroutineCallback(&CountCompletion, owner, nullptr, &CountCleanup);
    FakeOperation& pendingC = Queue("C");
    pendingC.SetCoroutineCallback(&CountCompletion, owner, nullptr, &CountCleanup);
    Frames(1);
    ASSERT_TRUE(WaitUntil([this] { return m_Journal.Ran().size() == 1; }));

    StopPreloadManagerIfCreated();
    EXPECT_FALSE(GetPreloadManager().IsThreadRunning());
    EXPECT_TRUE(started.IsDone());
    EXPECT_EQ(s_Completions, 1);
    EXPECT_EQ(s_Cleanups, 3);
    EXPECT_EQ(m_Journal.Ran(), std::vector<std::string>({"A"}));
    EXPECT_FALSE(pendingB.IsDone());
    EXPECT_EQ(pendingB.GetRefCount(), 1);
    EXPECT_EQ(pendingC.GetRefCount(), 1);
    EXPECT_FALSE(GetPreloadManager().HasPendingWork());

    FakeOperation& later = Queue("D");
    Frames(1);
    EXPECT_TRUE(GetPreloadManager().IsThreadRunning());
    GetPreloadManager().FinishAllOperations();
    EXPECT_TRUE(later.IsDone());
}

#include "Runtime/Mono/RuntimeInitializeOnLoadManager.h"

#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/Mono/Tests/MonoTestClasses.h"
#include "Runtime/Mono/Tests/MonoTestEnvironment.h"
#include "Runtime/ObjectModel/GameManagerTable.h"

#include <gtest/gtest.h>

using MonoTests::StartupMethods;

namespace
{
class RuntimeInitializeOnLoadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RuntimeInitializeOnLoadManager::RegisterClass();
        m_Manager = static_cast<RuntimeInitializeOnLoadManager*>(Object::CreateByClassID(
            RuntimeInitializeOnLoadManager::kClassID, 0, kMemBaseObject, kCreateObjectFromLoadingThread));
        ASSERT_NE(m_Manager, nullptr);
        // The stored assembly name need not be the one holding the class.
        m_Manager->assemblyNames = {"Elsewhere.dll"};
        m_Manager->namespaceNames = {"MonoTests"};
        m_Manager->classInfos = {{0, 0, "StartupMethods", 3, 0, false}, {0, 0, "Missing", 1, 3, false}};
        m_Manager->classMethodInfos
            = {{0, "First", 0}, {0, "Second", 0}, {0, "Throws", 0}, {1, "First", 0}, {0, "Absent", 0}, {7, "First", 0}};
        StartupMethods::s_log.clear();
        SetGameManager(kRuntimeInitializeOnLoadManagerSlot, m_Manager);
        RuntimeInitializeOnLoadManager::InitializeClass();
    }
    void TearDown() override
    {
        RuntimeInitializeOnLoadManager::CleanupClass();
        SetGameManager(kRuntimeInitializeOnLoadManagerSlot, nullptr);
        m_Manager->~RuntimeInitializeOnLoadManager();
        FreeLabeled(m_Manager, kMemBaseObject);
    }

    static void FireHooks(int loadMode)
    {
        // The hooks never read the queue.
        alignas(16) static char storage[64];
        AwakeFromLoadQueue& queue = *reinterpret_cast<AwakeFromLoadQueue*>(storage);
        GetGlobalCallbacks().sceneObjectsRegistered.Invoke(0, queue, loadMode);
        StartupMethods::s_log += "awake;";
        GetGlobalCallbacks().sceneObjectsAwakened.Invoke(0, queue, loadMode);
    }

    RuntimeInitializeOnLoadManager* m_Manager = nullptr;
};
} // namespace

TEST_F(RuntimeInitializeOnLoadTest, EngineMethodsRunFirstAndOnlyOnTheStartupLoad)
{
    m_Manager->beforeRadirMethodExecutionOrders = {1};
    m_Manager->beforeMethodExecutionOrders = {0};
    m_Manager->afterRadirMethodExecutionOrders = {};
    m_Manager->afterMethodExecutionOrders = {1, 0};

    FireHooks(0);
    FireHooks(1);
    EXPECT_EQ(StartupMethods::s_log, "awake;awake;");

    StartupMethods::s_log.clear();
    FireHooks(2);
    EXPECT_EQ(StartupMethods::s_log, "second;first;awake;second;first;");
}

TEST_F(RuntimeInitializeOnLoadTest, ThrowingMissingAndBrokenEntriesDoNotStopTheList)
{
    testing::internal::CaptureStdout();
    m_Manager->ExecuteMethods({2, 3, 4, 5, -1, 99, 0});
    std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(StartupMethods::s_log, "throws;first;");
    EXPECT_NE(console.find("start-up failure"), std::string::npos) << console;
}

#include "Runtime/Mono/RuntimeInitializeOnLoadManager.h"

#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/Mono/Tests/MonoTestClasses.h"
#include "Runtime/Mono/Tests/MonoTestEnvironment.h"
#include "Runtime/Mono/Tests/MonoTransferTestSupport.h"
#include "Runtime/ObjectModel/GameManagerTable.h"

#include <gtest/gtest.h>

using MonoTests::StartupMethods;
using namespace MonoTests;

namespace
{
class RuntimeInitializeOnLoadTest : public testing::Test
{
protected:
    void SetUp() override
    {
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
    }
    void TearDown() override
    {
        SetGameManager(kRuntimeInitializeOnLoadManagerSlot, nullptr);
        DestroyObjectNow(m_Manager);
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

TEST_F(RuntimeInitializeOnLoadTest, ClassStartUpInstalledTheSceneLoadHooks)
{
    // The environment ran the class initialisers, as engine start-up does.
    EXPECT_TRUE(GetGlobalCallbacks().sceneObjectsRegistered.IsRegistered(&RuntimeInitializeBeforeSceneLoadHook));
    EXPECT_TRUE(GetGlobalCallbacks().sceneObjectsAwakened.IsRegistered(&RuntimeInitializeAfterSceneLoadHook));
    EXPECT_EQ(Object::GetSuperClassID(RuntimeInitializeOnLoadManager::kClassID), GlobalGameManager::kClassID);
}

namespace
{
std::vector<uint8_t> StoredManager(bool bigEndian)
{
    StreamBytes bytes(bigEndian);
    bytes.Int32(1).String("Elsewhere.dll");
    bytes.Int32(1).String("MonoTests");
    bytes.Int32(1).Int32(0).Int32(0).String("StartupMethods").Int32(3).Int32(0).Byte(1).Align();
    bytes.Int32(2).Int32(0).String("First").Int32(7).Int32(0).String("Second").Int32(-1);
    bytes.Int32(1).Int32(1);
    bytes.Int32(0);
    bytes.Int32(2).Int32(0).Int32(1);
    bytes.Int32(0);
    return bytes.Get();
}
} // namespace

TEST_F(RuntimeInitializeOnLoadTest, StreamRoundTripsThroughEveryReader)
{
    m_Manager->classInfos = {{0, 0, "StartupMethods", 3, 0, true}};
    m_Manager->classMethodInfos = {{0, "First", 7}, {0, "Second", -1}};
    m_Manager->beforeRadirMethodExecutionOrders = {1};
    m_Manager->afterRadirMethodExecutionOrders = {};
    m_Manager->beforeMethodExecutionOrders = {0, 1};
    m_Manager->afterMethodExecutionOrders = {};
    EXPECT_EQ(WriteBytes(*m_Manager), StoredManager(false));

    const TypeTree tree = BuildObjectTree(*m_Manager);
    for (int reader = 0; reader < 3; ++reader)
    {
        RuntimeInitializeOnLoadManager* read = static_cast<RuntimeInitializeOnLoadManager*>(Object::CreateByClassID(
            RuntimeInitializeOnLoadManager::kClassID, 0, kMemBaseObject, kCreateObjectFromLoadingThread));
        if (reader == 0)
            ReadBytes<StreamReadTransfer>(*read, StoredManager(false));
        else if (reader == 1)
            ReadBytes<SwappedStreamReadTransfer>(*read, StoredManager(true));
        else
            ReadThroughTree(*read, tree, StoredManager(false));
        EXPECT_EQ(WriteBytes(*read), StoredManager(false)) << "reader " << reader;
        ASSERT_EQ(read->classInfos.size(), 1u);
        EXPECT_TRUE(read->classInfos[0].isRadirClass);
        EXPECT_EQ(read->classMethodInfos[1].orderNumber, -1);
        DestroyObjectNow(read);
    }
}

TEST_F(RuntimeInitializeOnLoadTest, TypeTreeAlignsWhereTheLayoutSays)
{
    const std::string tree = DescribeTree(BuildObjectTree(*m_Manager));
    const char* expected[] = {
        "0 Base RuntimeInitializeOnLoadManager v1 m0\n",
        "1 m_NamespaceNames vector v1 m0 aligned\n",
        "1 m_ClassInfos vector v1 m0 aligned\n2 Array Array v1 m0\n3 size int v1 m0\n3 data ClassInfo v1 m0\n"
        "4 m_AssemblyNameIndex int v1 m0\n4 m_NamespaceIndex int v1 m0 aligned\n",
        "4 m_NumOfMethods int v1 m0\n4 m_MethodIndex int v1 m0 aligned\n4 m_IsRadirClass bool v1 m0 aligned\n",
        "1 m_ClassMethodInfos vector v1 m0 aligned\n2 Array Array v1 m0\n3 size int v1 m0\n"
        "3 data ClassMethodInfo v1 m0\n4 m_ClassIndex int v1 m0\n4 m_MethodName string v1 m0 aligned\n",
        "4 m_OrderNumber int v1 m0 aligned\n1 m_BeforeRadirMethodExecutionOrders vector v1 m0\n",
        "1 m_AfterMethodExecutionOrders vector v1 m0 aligned\n",
    };
    for (const char* part : expected)
        EXPECT_NE(tree.find(part), std::string::npos) << part << "\nin\n" << tree;
}

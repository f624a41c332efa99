#include "Runtime/LegacyNetwork/Tests/NetworkTestSupport.h"

#include "Platform/ScriptingRuntime/MetadataFile.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/LegacyNetwork/LegacyNetworkRegistration.h"
#include "Runtime/LegacyNetwork/Tests/RPCTestScripts.h"
#include "Runtime/LegacyNetwork/Tests/ServiceDoubles.h"
#include "Runtime/Mono/EngineScriptImage.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/DelayedCallManager.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Physics3D/Physics3DRegistration.h"
#include "Runtime/Player/Tests/ObjectModelTestStart.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "ScriptApi/ScriptApiRegistration.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace
{
double gNetworkTestClock = 10.0;
TimeManager* gTime = nullptr;

double NetworkTestClock()
{
    return gNetworkTestClock;
}

void KeepLogEntry(const char* message, CoreString&, CoreString&, int, CoreString&, int&, LogMode, int)
{
    NetworkTest::LogEntries().push_back(message);
}

template<const NativeMessage* Message> void Hear(Object*, int, MessageArgument& argument)
{
    const int value = argument.parameterType == kMessageParameterInt ? argument.value.intValue : 0;
    NetworkTest::Heard().push_back({Message->name, value});
}

class NetworkEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RunStartupCallbacks();
        CreateFileSystem();
        RegisterLegacyNetwork();
        // Rigidbody views observe bodies of the 3D physics classes.
        RegisterPhysics3D();
        StartObjectModelForTests({.registerMessages = &NetworkTest::RegisterMessages});
        StartScripting();
    }
    void TearDown() override
    {
        SetGameManager(kDelayedCallManagerSlot, nullptr);
        if (m_DelayedCalls != nullptr)
            DestroyObjectNow(m_DelayedCalls);
        if (m_MonoManager != nullptr)
            DestroyObjectNow(m_MonoManager);
        ShutdownScriptingRuntime();
        std::filesystem::remove_all(m_ScriptFolder);
        Object::RunClassCleanups();
        CleanupMessageDispatchTable();
    }

private:
    // The script library and the RPC test scripts.
    void StartScripting()
    {
        m_DelayedCalls = static_cast<DelayedCallManager*>(
            Object::CreateByClassID(DelayedCallManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetGameManager(kDelayedCallManagerSlot, m_DelayedCalls);
        RegisterScriptApi();
        RegisterEngineScriptImage();
        managed::Registry::RegisterImage(LegacyNetworkTests::kRPCTestImage);
        m_ScriptFolder = (std::filesystem::temp_directory_path() / "radir-network-XXXXXX").string();
        ASSERT_NE(mkdtemp(m_ScriptFolder.data()), nullptr);
        std::filesystem::create_directories(m_ScriptFolder + "/Metadata");
        std::string error;
        ASSERT_TRUE(managed::MetadataFile::Write(m_ScriptFolder + "/Metadata/global-metadata.dat", &error)) << error;
        const char* arguments[] = {""};
        ASSERT_TRUE(InitScriptingRuntime(m_ScriptFolder.c_str(), m_ScriptFolder.c_str(), 1, arguments));
        m_MonoManager = static_cast<MonoManager*>(
            Object::CreateByClassID(MonoManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(m_MonoManager, nullptr);
        m_MonoManager->SetAssemblyNames({kEngineScriptImageName, LegacyNetworkTests::kRPCTestImage.name});
        testing::internal::CaptureStdout();
        m_MonoManager->OnAfterLoad(kAwakeFromFileLoad);
        testing::internal::GetCapturedStdout();
    }

    std::string m_ScriptFolder;
    MonoManager* m_MonoManager = nullptr;
    DelayedCallManager* m_DelayedCalls = nullptr;
};

testing::Environment* const gNetworkEnvironment = testing::AddGlobalTestEnvironment(new NetworkEnvironment);
} // namespace

std::vector<std::string>& NetworkTest::LogEntries()
{
    static std::vector<std::string> entries;
    return entries;
}

std::vector<HeardNetworkMessage>& NetworkTest::Heard()
{
    static std::vector<HeardNetworkMessage> heard;
    return heard;
}

void NetworkTest::RegisterMessages()
{
    RegisterMessageCallback(Transform::kClassID, kPlayerConnected, &Hear<&kPlayerConnected>, kMessageParameterInt);
    RegisterMessageCallback(Transform::kClassID, kConnectedToServer, &Hear<&kConnectedToServer>, kMessageParameterNone);
    RegisterMessageCallback(
        Transform::kClassID, kPlayerDisconnected, &Hear<&kPlayerDisconnected>, kMessageParameterInt);
    RegisterMessageCallback(
        Transform::kClassID, kDisconnectedFromServer, &Hear<&kDisconnectedFromServer>, kMessageParameterInt);
    RegisterMessageCallback(Transform::kClassID, kFailedToConnect, &Hear<&kFailedToConnect>, kMessageParameterInt);
    RegisterMessageCallback(Transform::kClassID, kServerInitialized, &Hear<&kServerInitialized>, kMessageParameterInt);
    RegisterMessageCallback(Transform::kClassID, kMasterServerEvent, &Hear<&kMasterServerEvent>, kMessageParameterInt);
    RegisterMessageCallback(Transform::kClassID, kFailedToConnectToMasterServer, &Hear<&kFailedToConnectToMasterServer>,
        kMessageParameterInt);
}

void NetworkTest::SetUp()
{
    LogEntries().clear();
    Heard().clear();
    SetLogEntryCallback(&KeepLogEntry);
    gTime = static_cast<TimeManager*>(
        Object::CreateByClassID(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gTime->Reset();
    gTime->SetMonotonicClock(&NetworkTestClock);
    gTime->ResetTime(true);
    SetGameManager(kTimeManagerSlot, gTime);
    m_Listener = CreateGameObject("Listener", "Transform", nullptr);
}

void NetworkTest::TearDown()
{
    for (NetworkManager* manager : m_Managers)
    {
        SetGameManager(kNetworkManagerSlot, manager);
        DestroyObjectNow(manager);
    }
    m_Managers.clear();
    SetGameManager(kNetworkManagerSlot, nullptr);
    DestroyObjectWithChecks(m_Listener, true);
    SetGameManager(kTimeManagerSlot, nullptr);
    DestroyObjectNow(gTime);
    gTime = nullptr;
    SetLogEntryCallback(nullptr);
}

NetworkManager& NetworkTest::MakeManager()
{
    auto* manager = static_cast<NetworkManager*>(
        Object::CreateByClassID(NetworkManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    manager->Reset();
    m_Managers.push_back(manager);
    return *manager;
}

void NetworkTest::Update(NetworkManager& manager)
{
    SetGameManager(kNetworkManagerSlot, &manager);
    manager.UpdateNetwork();
}

bool NetworkTest::UpdateUntil(const std::vector<NetworkManager*>& managers, const std::function<bool()>& want)
{
    for (int i = 0; i < 2000; ++i)
    {
        for (NetworkManager* manager : managers)
            Update(*manager);
        if (want())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

bool NetworkTest::UpdateUntil(
    const std::vector<NetworkManager*>& managers, ServiceDouble& service, const std::function<bool()>& want)
{
    return UpdateUntil(managers,
        [&]
        {
            service.Pump();
            return want();
        });
}

bool NetworkTest::Logged(const std::string& text) const
{
    return std::any_of(LogEntries().begin(), LogEntries().end(),
        [&](const std::string& entry) { return entry.find(text) != std::string::npos; });
}

void NetworkTest::AdvanceClock(double seconds)
{
    gNetworkTestClock += seconds;
}

int OpenLoopbackDatagramSocket(uint16_t& port)
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    socklen_t size = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    port = ntohs(address.sin_port);
    return fd;
}

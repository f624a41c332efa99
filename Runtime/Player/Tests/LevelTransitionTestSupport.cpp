/*
 * Gives each level transition test a small working player: registered classes, a message table,
 * file and persistent managers, an empty active scene and a temporary folder. SetUp builds these
 * step by step; TearDown destroys the objects first, while the managers still exist, then the
 * managers and the folder. Received messages and console text go into static storage shared by all
 * tests, so they are cleared when a test or a capture begins.
 */
#include "Runtime/Player/Tests/LevelTransitionTestSupport.h"

#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/DelayedCallManager.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/InstanceIDMap.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/ObjectModel/RuntimeSceneManager.h"
#include "Runtime/Serialization/AssetBundles/AssetBundle.h"
#include "Runtime/Serialization/AsyncReadManager.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/Loading/LevelLoadHooks.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/PreloadData.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>

RADIR_IMPLEMENT_OBJECT_CLASS(LevelProbe)
RADIR_IMPLEMENT_OBJECT_CLASS(AfterLoadRecorder)

std::vector<std::string>& LevelProbe::Received()
{
    static std::vector<std::string> received;
    return received;
}

namespace
{
// A message with value 3 to an object named "Kept" is stored as "Kept:3". The entry is added
// before the hook runs, so the hook already sees it.
void RecordLevelWasLoaded(Object* receiver, int, MessageArgument& argument)
{
    LevelProbe::Received().push_back(std::string(receiver->GetName()) + ":" + std::to_string(argument.value.intValue));
    if (LevelProbe::s_OnReceived)
        LevelProbe::s_OnReceived();
}

int CaptureConsole(int, const char* format, va_list args)
{
    // Formatting into a local buffer needs no lock; text beyond 1023 characters is cut off.
    char text[1024];
    vsnprintf(text, sizeof(text), format, args);
    // The loading thread prints too (closing unused files).
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    ConsoleCapture::Text() += text;
    return 0;
}

// Roots first, so each hierarchy goes as one, then whatever is left.
void DestroyEverything()
{
    if (PersistentManager* manager = GetPersistentManager())
        manager->AwakeAllThreadedObjects();
    // Copied first, because destroying objects changes the map.
    std::vector<InstanceID> ids;
    for (const auto& item : *Object::GetInstanceIDMap())
        ids.push_back(item.first);
    for (InstanceID id : ids)
    {
        // Looked up again by id, since an earlier hierarchy may have taken this object with it.
        Radir::GameObject* gameObject = Object::DynamicCast<Radir::GameObject>(Object::IDToPointer(id));
        if (gameObject != nullptr && gameObject->GetTransform() != nullptr
            && gameObject->GetTransform()->GetParent() == nullptr)
            DestroyGameObjectHierarchy(*gameObject);
    }
    // Ids that went in the first pass now give null, which DestroyObjectNow has to accept.
    for (InstanceID id : ids)
        DestroyObjectNow(Object::IDToPointer(id));
}
} // namespace

ConsoleCapture::ConsoleCapture()
{
    Text().clear();
    SetConsoleHandler(&CaptureConsole);
}

ConsoleCapture::~ConsoleCapture()
{
    // Installs no handler rather than the earlier one, so captures must not be nested.
    SetConsoleHandler(nullptr);
}

std::string& ConsoleCapture::Text()
{
    static std::string text;
    return text;
}

void LevelTransitionTest::SetUp()
{
    // Each registration is kept once made; the registry is rebuilt over them.
    Radir::GameObject::RegisterClass();
    Transform::RegisterClass();
    AssetBundle::RegisterClass();
    PreloadData::RegisterClass();
    DelayedCallManager::RegisterClass();
    LevelProbe::RegisterClass();
    AfterLoadRecorder::RegisterClass();
    Object::BuildClassRegistry();

    Radir::GameObject::InitializeClass();
    CreateMessageDispatchTable();
    RegisterMessageCallback(LevelProbe::kClassID, kLevelWasLoaded, &RecordLevelWasLoaded, kMessageParameterInt);
    BuildMessageDispatchTable();
    LevelProbe::Received().clear();
    // A hook left by an earlier test could refer to that test's locals.
    LevelProbe::s_OnReceived = nullptr;

    CreateFileSystem();
    CreateAsyncReadManager();
    CreatePersistentManager();
    // The scene manager outlives a test; TearDown empties it instead of destroying it.
    if (GetRuntimeSceneManagerPtr() == nullptr)
        CreateRuntimeSceneManager();
    GetRuntimeSceneManager().CreateAndActivateEmptyScene();

    std::string pattern = (std::filesystem::temp_directory_path() / "radir-transition-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so afterwards `pattern` holds the folder that
    // was made.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_Folder = pattern;
}

void LevelTransitionTest::TearDown()
{
    SetLevelLoadHooks(nullptr);
    DestroyEverything();
    GetRuntimeSceneManager().UnloadAllScenes();
    GetRuntimeSceneManager().ClearDontDestroyOnLoad();
    DestroyPersistentManager();
    DestroyFileSystem();
    CleanupMessageDispatchTable();
    Radir::GameObject::CleanupClass();
    std::error_code error;
    std::filesystem::remove_all(m_Folder, error);
    EXPECT_FALSE(error) << m_Folder << ": " << error.message();
}

Radir::GameObject& LevelTransitionTest::MakeGameObject(const char* name, Radir::GameObject* father)
{
    Radir::GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
    if (father != nullptr)
        gameObject->GetTransform()->SetParent(father->GetTransform(), kSetParentKeepLocalPose);
    return *gameObject;
}

void LevelTransitionTest::MarkToKeep(Object& object)
{
    // Sets the bit of value 4 and leaves the other flags alone: 1 becomes 5.
    object.SetHideFlags(object.GetHideFlags() | 4);
}

/*
 * Builds and tears down the global state that persistence tests need: file system, read manager,
 * class registry, persistent manager and a temporary folder. SetUp asks the virtual Classes() what
 * to register, so a derived fixture adds classes by overriding it. SceneFileTest layers game
 * objects, optional startup callbacks and message dispatch on top. Teardown destroys the objects
 * first, while the managers and class data they may use still exist.
 */
#include "Runtime/Serialization/Tests/PersistentManagerTestSupport.h"

#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ObjectModel/EditorExtension.h"
#include "Runtime/ObjectModel/GameManager.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/Transform.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

RADIR_IMPLEMENT_OBJECT_CLASS(PersistenceTestAsset)
RADIR_IMPLEMENT_RUN_TRANSFER(PersistenceTestAsset)
RADIR_IMPLEMENT_OBJECT_CLASS(MismatchTestAsset)
RADIR_IMPLEMENT_RUN_TRANSFER(MismatchTestAsset)

void PersistentManagerTest::SetUp()
{
    CreateFileSystem();
    CreateAsyncReadManager();
    RebuildRegistry(Classes());
    CreatePersistentManager();
    // mkdtemp replaces the X's in this buffer with a unique suffix, so the string has to be
    // writable and holds the real folder name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "radir-persistent-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_Folder = pattern;
    // These are static and would otherwise carry over from the previous test.
    PersistenceTestAsset::s_ReadCount = 0;
    PersistenceTestAsset::s_DereferenceWhileReading = false;
    PersistenceTestAsset::s_AfterLoadOrder.clear();
}

void PersistentManagerTest::TearDown()
{
    DestroyEverything();
    DestroyPersistentManager();
    Object::StaticDestroy();
    GetGameManagerTable().Clear();
    DestroyFileSystem();
    // In process, not by a forked shell: nothing forks beside the reader thread, and a failure
    // says why.
    std::error_code error;
    std::filesystem::remove_all(m_Folder, error);
    EXPECT_FALSE(error) << m_Folder << ": " << error.message();
}

void PersistentManagerTest::RebuildRegistry(const std::vector<ClassRegistration>& classes)
{
    // Objects have to go before StaticDestroy takes down the object model they belong to.
    DestroyEverything();
    Object::StaticDestroy();
    Object::StaticInitialize();
    // Registered before the registry runs anyone's callbacks: the first registration of an id wins.
    for (ClassRegistration registration : classes)
        registration();
    Object::BuildClassRegistry();
    GetGameManagerTable().Clear();
    GetGameManagerTable().InitializeClassIDs();
}

std::vector<PersistentManagerTest::ClassRegistration> PersistentManagerTest::Classes() const
{
    return {&PersistenceTestAsset::RegisterClass, &MismatchTestAsset::RegisterClass, &GlobalGameManager::RegisterClass};
}

void PersistentManagerTest::WriteAndForget(
    const std::string& path, std::vector<WriteObjectEntry> entries, uint32_t options)
{
    // ASSERT_TRUE returns on failure, so the objects are destroyed only after a successful write.
    ASSERT_TRUE(Manager().WriteFile(path.c_str(), entries.data(), int(entries.size()), options));
    for (const WriteObjectEntry& entry : entries)
        DestroyObjectNow(entry.object);
}

void PersistentManagerTest::DestroyEverything()
{
    InstanceIDMap* map = Object::GetInstanceIDMap();
    if (map == nullptr)
        return;
    // Comes before the map is read, so objects this call may add to it are destroyed as well.
    if (PersistentManager* manager = GetPersistentManager())
        manager->AwakeAllThreadedObjects();
    // The pointers are copied out first, because destroying objects while walking the map could
    // change it under the loop.
    std::vector<Object*> objects;
    for (const auto& item : *map)
        objects.push_back(item.second);
    for (Object* object : objects)
        DestroyObjectNow(object);
}

std::vector<uint8_t> PersistentManagerTest::ReadFileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. A file that
    // cannot be opened gives an empty vector.
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void PersistentManagerTest::WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<PersistentManagerTest::ClassRegistration> SceneFileTest::Classes() const
{
    std::vector<ClassRegistration> classes = PersistentManagerTest::Classes();
    classes.push_back(&Radir::GameObject::RegisterClass);
    classes.push_back(&Transform::RegisterClass);
    return classes;
}

void SceneFileTest::SetUp()
{
    PersistentManagerTest::SetUp();
    Radir::GameObject::InitializeClass();
    // Read during SetUp, so a derived fixture has to set the flag earlier, for instance in its
    // constructor.
    if (m_RunStartupCallbacks)
        RunStartupCallbacks();
    CreateMessageDispatchTable();
    // Callbacks can only be added between creating the table and building it.
    RegisterMessages();
    BuildMessageDispatchTable();
}

void SceneFileTest::TearDown()
{
    // The base teardown destroys the remaining objects, so it runs before the dispatch table and
    // the GameObject class data are cleaned up.
    PersistentManagerTest::TearDown();
    CleanupMessageDispatchTable();
    Radir::GameObject::CleanupClass();
}

/*
 * Builds the surroundings the progress store needs and takes them down again: a data folder, a
 * resource manager holding the catalog, script objects for the catalog's classes, and a recording
 * game service. Setup runs from the folder to the catalog, because assets need their scripts and
 * the catalog needs the resources. Teardown starts with the store, which uses all of them. The
 * folder path, the manager slot, the service client and the store's static fields outlive a test,
 * so each is put back.
 */
#include "Game/Tests/ProgressTestSupport.h"

#include "Game/GameNames.h"
#include "Platform/AppKit/PlayerDataFolder.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Serialization/Resources/ResourceManager.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace GameTests
{
void ProgressTest::SetUp()
{
    PlayLevelTest::SetUp();
    m_SavedFolder = GetPlayerDataFolder();
    // The process id keeps test processes running side by side out of each other's files.
    // Leftovers under a reused id are deleted next.
    m_Root = std::filesystem::temp_directory_path() / ("radir-progress-" + std::to_string(getpid()));
    std::filesystem::remove_all(m_Root);
    SetPlayerDataFolder(m_Root.string());
    m_Resources = static_cast<ResourceManager*>(
        Object::CreateByClassID(ResourceManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    SetGameManager(kResourceManagerSlot, m_Resources);
    for (const char* className : {"LevelCatalog", "WorldDefinition", "LevelDefinition"})
        AddScript(className);
    Game::SetGameServiceClient(&m_Service);
    std::vector<LevelSpec> first(12);
    first[0].special = true;
    MakeCatalog({first, std::vector<LevelSpec>(3)});
}

void ProgressTest::TearDown()
{
    // The store goes while its catalog, service and folder still exist.
    DropStore();
    // The client is a member of this fixture, so the global pointer must not outlive it.
    Game::SetGameServiceClient(nullptr);
    SetGameManager(kResourceManagerSlot, nullptr);
    DestroyObjectNow(m_Resources);
    // Ids are kept instead of pointers: an asset already destroyed looks up as null and is
    // skipped, where a stored pointer would dangle.
    for (int32_t id : m_Assets)
    {
        if (::Object* asset = Object::IDToPointer(id))
            DestroyObjectNow(asset);
    }
    for (MonoScript* script : m_Scripts)
        DestroyObjectNow(script);
    SetPlayerDataFolder(m_SavedFolder);
    std::filesystem::remove_all(m_Root);
    PlayLevelTest::TearDown();
}

void ProgressTest::AddScript(const char* className)
{
    auto* script = static_cast<MonoScript*>(
        Object::CreateByClassID(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    script->Reset();
    script->Init(CoreString(), className, "", kGameImageName, false);
    script->OnAfterLoad(kAwakeNewObject);
    m_Scripts.push_back(script);
}

// Makes an asset and notes the id of its native object for `TearDown`.
template<class T> T* ProgressTest::NewAsset()
{
    T* made = RadirEngine::ScriptableObject::CreateInstance<T>();
    EXPECT_NE(made, nullptr);
    m_Assets.push_back(static_cast<::Object*>(made->cachedPtr)->GetInstanceID());
    return made;
}

Game::LevelCatalog* ProgressTest::MakeCatalog(const std::vector<std::vector<LevelSpec>>& worlds)
{
    m_Catalog = NewAsset<Game::LevelCatalog>();
    m_Catalog->worlds = managed::ArrayOf<Game::WorldDefinition*>::New(int64_t(worlds.size()));
    for (size_t w = 0; w < worlds.size(); ++w)
    {
        auto* world = NewAsset<Game::WorldDefinition>();
        world->levels = managed::ArrayOf<Game::LevelDefinition*>::New(int64_t(worlds[w].size()));
        for (size_t l = 0; l < worlds[w].size(); ++l)
        {
            auto* level = NewAsset<Game::LevelDefinition>();
            level->isSpecial = worlds[w][l].special;
            level->goldTime = worlds[w][l].gold;
            level->silverTime = worlds[w][l].silver;
            // For example, the fourth level of world 0 gets `board.0.3`.
            const std::string id = "board." + std::to_string(w) + "." + std::to_string(l);
            level->leaderboardId = managed::String::NewFromUTF8(id.c_str());
            world->levels->Data()[l] = level;
        }
        m_Catalog->worlds->Data()[w] = world;
    }
    std::string key = Game::ProgressStore::kCatalogPath;
    // The resource is registered under a lower-case key. The `unsigned char` parameter matters
    // because `std::tolower` is undefined for negative values.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    m_Resources->AddResource(key.c_str(), PPtr<::Object>(static_cast<::Object*>(m_Catalog->cachedPtr)));
    return m_Catalog;
}

Game::ProgressStore* ProgressTest::Store()
{
    return Game::ProgressStore::get_Instance();
}

void ProgressTest::DropStore()
{
    using Store = Game::SingletonBehaviour<Game::ProgressStore>;
    // The engine's own test for a live object: it is false for null and also for a wrapper whose
    // native object is gone.
    if (RadirEngine::Object::op_Implicit(Store::instance))
        DestroyObjectWithChecks(static_cast<Radir::GameObject*>(Store::instance->get_gameObject()->cachedPtr), true);
    // Both fields are static and would carry over into the next test. Clearing them lets the
    // accessor make a new store.
    Store::instance = nullptr;
    Store::shuttingDown = false;
}

// A missing file gives an empty vector, so a comparison with expected bytes fails instead of
// raising.
std::vector<uint8_t> ProgressTest::ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void ProgressTest::WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // Replaces the old content. The temporary stream closes at the end of the statement, so the
    // bytes are in the file before the caller goes on.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
} // namespace GameTests

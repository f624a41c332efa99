/*
 * Turns the level tables, UI tones and localised strings into script-backed assets, writes them to
 * one resources file and registers the loadable ones by path. A single CatalogWriter collects the
 * objects in one growing list, and positions in that list serve later as dependency ranges, so the
 * order of creation matters. The sound bank comes first, then levels, worlds and catalog, then the
 * string tables. The list reaches the caller only after everything has succeeded.
 */
#include "Tools/SampleDataBuilder/SampleLevelCatalog.h"

#include "Game/Flow/LanguageSettings.h"
#include "Game/Flow/Localization.h"
#include "Game/Flow/Progress/LevelCatalog.h"
#include "Game/Flow/Progress/ProgressStore.h"
#include "Game/Flow/Sound/UiSoundBank.h"
#include "Game/Flow/StringTable.h"
#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/Runtime.h"
#include "Runtime/Audio/clip/AudioClip.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Serialization/Resources/ResourceManager.h"
#include "Tools/SampleDataBuilder/SampleDataSession.h"
#include "Tools/SampleDataBuilder/SampleStrings.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace
{
// Rows follow the field order of SampleLevel: Level1_3 has a gold time of 9.5, a silver time of 11
// and needs 3 goals. Gold is the shorter time in every row, and the goals required never fall from
// one level to the next.
constexpr SampleLevel kFirstWorld[] = {
    {"Intro", "intro", true, 7.0f, 8.5f, 0, ""},
    {"Level1_1", "1_1", false, 7.55f, 8.5f, 0, "radir.board.1_1"},
    {"Level1_2", "1_2", false, 8.5f, 10.0f, 0, "radir.board.1_2"},
    {"Level1_3", "1_3", false, 9.5f, 11.0f, 3, "radir.board.1_3"},
};
constexpr SampleLevel kSecondWorld[] = {
    {"Level2_1", "2_1", false, 11.0f, 13.0f, 6, "radir.board.2_1"},
    {"Level2_2", "2_2", false, 10.0f, 12.0f, 9, "radir.board.2_2"},
};
// Spans let worlds of different lengths, here four and two levels, share one table. They point at
// static arrays, so the view handed out by GetSampleCatalogWorlds stays valid for the whole run.
constexpr std::span<const SampleLevel> kWorlds[] = {kFirstWorld, kSecondWorld};

managed::String* Text(const char* text)
{
    return managed::String::NewFromUTF8(text);
}

// Holds the state of one run: the entries in file order and the next path id. Script and Asset
// both append to the list, so a call to either between two recorded positions also widens the
// dependency range they enclose.
class CatalogWriter
{
public:
    explicit CatalogWriter(SampleDataSession& session)
        : m_Session(session)
    {
    }

    // Returns false at the first object that cannot be made. The bank and the catalog are listed
    // only once the file has been written.
    bool Write(ResourceManager* resources, const std::vector<SampleSoundBankRange>& tones)
    {
        MonoBehaviour* bank = WriteUiSoundBank(tones);
        if (bank == nullptr)
            return false;
        // Everything before this index belongs to the sound bank. With the music, one script, ten
        // clips and the bank, it is 13.
        const size_t catalogFirst = m_Entries.size();
        MonoScript* catalogScript = Script("LevelCatalog");
        MonoScript* worldScript = Script("WorldDefinition");
        MonoScript* levelScript = Script("LevelDefinition");
        if (catalogScript == nullptr || worldScript == nullptr || levelScript == nullptr)
            return false;
        // Each asset after the ones it refers to: a resource's dependencies load in file order, and
        // a reference to an asset not loaded yet reads as null.
        std::vector<Game::WorldDefinition*> worlds;
        for (size_t w = 0; w < std::size(kWorlds); ++w)
        {
            // Sized up front and filled by index. No slot stays empty in a finished world, because
            // a failed level leaves the whole method.
            auto* levels = managed::ArrayOf<Game::LevelDefinition*>::New(int64_t(kWorlds[w].size()));
            for (size_t l = 0; l < kWorlds[w].size(); ++l)
            {
                const SampleLevel& entry = kWorlds[w][l];
                MonoBehaviour* level = Asset(*levelScript, entry.sceneName);
                if (level == nullptr)
                    return false;
                // The fields are set on the managed instance, not on the native MonoBehaviour that
                // owns it. The same instance pointer then goes into the world's array, which is
                // how the world comes to refer to the level.
                auto* levelData = Instance<Game::LevelDefinition>(*level);
                levelData->sceneName = Text(entry.sceneName);
                levelData->nameKey = Text(entry.nameKey);
                levelData->isSpecial = entry.isSpecial;
                levelData->goldTime = entry.goldTime;
                levelData->silverTime = entry.silverTime;
                levelData->goalsRequired = entry.goalsRequired;
                levelData->leaderboardId = Text(entry.leaderboardId);
                levels->Data()[l] = levelData;
            }
            // Names count from one, so index 0 gives "World1".
            MonoBehaviour* world = Asset(*worldScript, ("World" + std::to_string(w + 1)).c_str());
            if (world == nullptr)
                return false;
            auto* worldData = Instance<Game::WorldDefinition>(*world);
            // Only the first world is told apart here; a third entry in kWorlds would also be
            // named "Caves".
            worldData->themeName = Text(w == 0 ? "Meadow" : "Caves");
            worldData->levels = levels;
            worlds.push_back(worldData);
        }
        MonoBehaviour* catalog = Asset(*catalogScript, "LevelCatalog");
        if (catalog == nullptr)
            return false;
        auto* catalogData = Instance<Game::LevelCatalog>(*catalog);
        catalogData->worlds = managed::ArrayOf<Game::WorldDefinition*>::New(int64_t(worlds.size()));
        std::copy(worlds.begin(), worlds.end(), catalogData->worlds->begin());
        // Taken before the string tables are added, so that the catalog does not depend on them.
        // Three scripts, six levels, two worlds and the catalog follow index 13, which makes the
        // end 25.
        const size_t catalogEnd = m_Entries.size();
        if (!WriteStringTables(*resources))
            return false;
        if (!GetPersistentManager()->WriteFile(kSampleResourcesFile, m_Entries.data(), int(m_Entries.size())))
            return false;
        ListResource(*resources, Game::UiSoundBank::kPath, *bank, 0, catalogFirst);
        ListResource(*resources, Game::ProgressStore::kCatalogPath, *catalog, catalogFirst, catalogEnd);
        return true;
    }

    const std::vector<WriteObjectEntry>& Entries() const { return m_Entries; }

private:
    // The menus' music, the bank's script, the menus' ten clips, then the bank; null when one
    // cannot be made.
    MonoBehaviour* WriteUiSoundBank(const std::vector<SampleSoundBankRange>& tones)
    {
        // The music's range is read by index, so the list must reach at least that far.
        if (tones.size() <= size_t(kSampleToneMenuMusic))
            return nullptr;
        AudioClip* music = CreateSampleToneClip(m_Session, "Menu music", kSampleMenuMusicTone, tones[kSampleToneMenuMusic]);
        if (music == nullptr)
            return nullptr;
        // The music has a fixed id because other scenes name it. The counted ids start at 1 and
        // must stay below this one: the present contents use 1 to 30.
        m_Entries.push_back({music, kSampleMenuMusicPathID});
        MonoScript* script = Script("UiSoundBank");
        if (script == nullptr)
            return nullptr;
        RadirEngine::AudioClip* clips[kSampleUiToneCount] = {};
        for (int i = 0; i < kSampleUiToneCount; ++i)
        {
            const std::string name = "UI sound " + std::to_string(i + 1);
            AudioClip* clip
                = CreateSampleToneClip(m_Session, name.c_str(), SampleUiTone(i), tones[kSampleToneUiFirst + i]);
            if (clip == nullptr)
                return nullptr;
            // The clip joins the list before the bank that refers to it, which keeps the file in
            // load order.
            m_Entries.push_back({clip, m_PathID++});
            clips[i] = static_cast<RadirEngine::AudioClip*>(static_cast<void*>(GetManagedWrapper(clip)));
        }
        MonoBehaviour* bank = Asset(*script, "UiSoundBank");
        if (bank == nullptr)
            return nullptr;
        auto* bankData = Instance<Game::UiSoundBank>(*bank);
        // Pairs the numbered fields with the clip indices, so clips[0], named "UI sound 1", lands
        // in sound1. The list must have at least kSampleUiToneCount entries, since the loop below
        // indexes it by that count.
        RadirEngine::AudioClip** fields[]
            = {&bankData->sound1, &bankData->sound2, &bankData->sound3, &bankData->sound4, &bankData->sound5,
                &bankData->sound6, &bankData->sound7, &bankData->sound8, &bankData->sound9, &bankData->sound10};
        for (int i = 0; i < kSampleUiToneCount; ++i)
            *fields[i] = clips[i];
        return bank;
    }

    // The localisation's language settings (English by default, the device's language first),
    // the key list and each language's texts, each listed under its path with its script.
    bool WriteStringTables(ResourceManager& resources)
    {
        // Start of the dependency range shared by the settings and the three tables. The end is
        // read again at each listing, so it always takes in the asset just added.
        const size_t scripts = m_Entries.size();
        MonoScript* tableScript = Script("StringTable");
        MonoScript* settingsScript = Script("LanguageSettings");
        MonoBehaviour* settings = settingsScript != nullptr ? Asset(*settingsScript, "LanguageSettings") : nullptr;
        if (settings == nullptr || tableScript == nullptr)
            return false;
        Instance<Game::LanguageSettings>(*settings)->Set(kSampleEnglishLanguage, false);
        ListResource(resources, Game::kLanguageSettingsPath, *settings, scripts, m_Entries.size());
        const std::span<const SampleString> strings = GetSampleStrings();
        const std::string english = std::string(Game::kLocalizationTablePrefix) + "English";
        const std::string german = std::string(Game::kLocalizationTablePrefix) + "German";
        // Each row picks one column of SampleString through a member pointer, so a single loop
        // fills all three tables. Entry i of every table comes from the same string, which keeps a
        // key and its texts at the same index. The paths point into the two local strings above,
        // which must outlive the loop.
        const struct
        {
            const char* name;
            const char* path;
            const char* SampleString::*column;
        } tables[] = {{"Keys", Game::kLocalizationKeysPath, &SampleString::key},
            {"Strings_English", english.c_str(), &SampleString::english},
            {"Strings_German", german.c_str(), &SampleString::german}};
        for (const auto& table : tables)
        {
            MonoBehaviour* asset = Asset(*tableScript, table.name);
            if (asset == nullptr)
                return false;
            auto* entries = managed::ArrayOf<managed::String*>::New(int64_t(strings.size()));
            for (size_t i = 0; i < strings.size(); ++i)
                entries->Data()[i] = Text(strings[i].*table.column);
            Instance<Game::StringTable>(*asset)->entries = entries;
            // Its script is the first of the range; the other assets there load along, harmless.
            ListResource(resources, table.path, *asset, scripts, m_Entries.size());
        }
        return true;
    }

    // Lists `object` under `path` with the entries [first, end) but itself as its dependencies:
    // loading it loads them first, so its references resolve.
    void ListResource(ResourceManager& resources, const char* path, Object& object, size_t first, size_t end)
    {
        // The container keeps its paths in lower case, as a build writes them.
        std::string lower = path;
        // The cast to unsigned char matters: std::tolower is undefined for negative values, which
        // a plain char can hold for bytes above 127.
        std::transform(
            lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        resources.AddResource(lower.c_str(), PPtr<Object>(&object));
        ResourceManager_Dependency dependency;
        dependency.m_Object = PPtr<Object>(&object);
        // The object itself is skipped, or it would be listed as its own dependency. For the
        // catalog, the range 13 to 25 holds twelve entries and yields eleven dependencies.
        for (size_t i = first; i < end; ++i)
        {
            if (m_Entries[i].object != &object)
                dependency.m_Dependencies.push_back(PPtr<Object>(m_Entries[i].object));
        }
        resources.AddDependency(dependency);
    }

    // An unchecked cast through void: the caller must name the class whose script was set on the
    // behaviour.
    template<class T> static T* Instance(MonoBehaviour& behaviour)
    {
        return static_cast<T*>(static_cast<void*>(behaviour.GetInstance()));
    }

    MonoScript* Script(const char* className)
    {
        MonoScript* script = m_Session.Create<MonoScript>();
        if (script == nullptr)
            return nullptr;
        script->SetName(className);
        script->Init(CoreString(), className, "", kGameImageName, false);
        script->RebuildScriptCache();
        m_Entries.push_back({script, m_PathID++});
        return script;
    }

    // A data asset of the script's class, its instance made by the runtime.
    MonoBehaviour* Asset(MonoScript& script, const char* name)
    {
        MonoBehaviour* asset = m_Session.Create<MonoBehaviour>();
        if (asset == nullptr)
            return nullptr;
        asset->SetScript(PPtr<MonoScript>(&script));
        asset->SetName(name);
        // The script has to be set first, as it decides the class of the instance. An asset
        // without an instance is never added to the list, so callers can use Instance on any asset
        // returned here.
        if (asset->GetInstance() == nullptr)
            return nullptr;
        m_Entries.push_back({asset, m_PathID++});
        return asset;
    }

    SampleDataSession& m_Session;
    std::vector<WriteObjectEntry> m_Entries;
    int64_t m_PathID = 1;
};
} // namespace

std::span<const std::span<const SampleLevel>> GetSampleCatalogWorlds()
{
    return kWorlds;
}

bool WriteSampleLevelCatalog(SampleDataSession& session, ResourceManager* resources,
    const std::vector<SampleSoundBankRange>& tones, std::vector<WriteObjectEntry>& written)
{
    // A missing resource manager also counts as success. `written` is left as it was, both here
    // and on failure.
    if (resources == nullptr || GetMonoManagerPtr() == nullptr || !managed::Runtime::IsStarted())
        return true;
    CatalogWriter writer(session);
    if (!writer.Write(resources, tones))
        return false;
    written = writer.Entries();
    return true;
}

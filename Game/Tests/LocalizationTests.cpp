/*
 * Checks how Localization turns a system language number into a table of texts and a font. The
 * fixture builds the settings, key list and tables as script objects and registers them with a
 * ResourceManager under their paths. A test then calls Load, or lets the first Get do it, and
 * reads back texts, language and font. The loaded texts and font are static members of
 * Localization, so they outlive a test unless TearDown clears them. Two tests of plain number
 * mappings need no fixture.
 */
#include "Game/Flow/FontTable.h"
#include "Game/Flow/LanguageSettings.h"
#include "Game/Flow/Localization.h"
#include "Game/Flow/Screens/LanguageSwitch.h"
#include "Game/Flow/StringTable.h"

#include "Game/GameNames.h"
#include "Game/Tests/GameTestSupport.h"
#include "Platform/AppKit/PlayerDataFolder.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Serialization/Resources/ResourceManager.h"
#include "ScriptApi/Core/Application.h"
#include "ScriptApi/Core/PlayerPrefs.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace LocalizationCases
{
using BindingTests::LogEntries;
using Game::Localization;
using Game::StringTable;

// Load and Choose take these numbers; the game's own codes are a second numbering. LanguageCodeOf
// links them: 10 gives 44, 14 gives 82, and 40 gives 0, which has no table here.
constexpr int32_t kSystemEnglish = 10;
constexpr int32_t kSystemFrench = 14;
constexpr int32_t kSystemSimplifiedChinese = 40;

// The localisation assets as the resources would hold them: settings, the key list, an English
// and a French table and a font table, made as script data objects under their paths.
class Localizations : public BindingTests::BindingTest
{
protected:
    void SetUp() override
    {
        BindingTest::SetUp();
        m_Resources = static_cast<ResourceManager*>(
            Object::CreateByClassID(ResourceManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetGameManager(kResourceManagerSlot, m_Resources);
        for (const char* className : {"LanguageSettings", "StringTable", "FontTable"})
            AddScript(className);
        m_Settings = Add<Game::LanguageSettings>(Game::kLanguageSettingsPath);
        // The second argument forces the default: with true, even a French device gets the default
        // language.
        m_Settings->Set(Localization::kDefaultLanguage, false);
        // Keys and texts are tied by position alone. "quit" is entry 1 here, so it reads entry 1
        // of the chosen table, "Quit" or "Quitter"; a new key needs its text at the same place in
        // the tables.
        AddTable(Game::kLocalizationKeysPath, {"play", "quit", "title"});
        AddTable("Localization/Strings_English", {"Play", "Quit", "Run"});
        AddTable("Localization/Strings_French", {"Jouer", "Quitter", "Course"});
    }
    void TearDown() override
    {
        // With texts null, the next Get has to load again, so no test reads the tables of the one
        // before.
        Localization::texts = nullptr;
        Localization::font = nullptr;
        // The slot is emptied first, so that it never points to a destroyed manager.
        SetGameManager(kResourceManagerSlot, nullptr);
        DestroyObjectNow(m_Resources);
        for (RadirEngine::Object* made : m_Made)
        {
            // An object can have lost its native part by now; the conversion then gives false and
            // there is nothing left to destroy.
            if (RadirEngine::Object::op_Implicit(made))
                DestroyObjectNow(static_cast<Object*>(made->cachedPtr));
        }
        for (MonoScript* script : m_Scripts)
            DestroyObjectNow(script);
        BindingTest::TearDown();
    }

    void AddScript(const char* className)
    {
        auto* script = static_cast<MonoScript*>(
            Object::CreateByClassID(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        script->Reset();
        script->Init(CoreString(), className, "", kGameImageName, false);
        script->OnAfterLoad(kAwakeNewObject);
        m_Scripts.push_back(script);
    }
    // Makes an instance of T and files its native object under the path. The container refers to
    // the native side, the caller gets the managed one, and m_Made keeps that for TearDown. It
    // uses m_Resources, so SetUp must have made the manager.
    template<class T> T* Add(const char* path)
    {
        T* made = RadirEngine::ScriptableObject::CreateInstance<T>();
        EXPECT_NE(made, nullptr) << path;
        m_Made.push_back(made);
        // The container keeps its paths in lower case, as the build writes them.
        std::string key = path;
        // The parameter is unsigned char because tolower is undefined for negative char values.
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        m_Resources->AddResource(key.c_str(), PPtr<Object>(static_cast<Object*>(made->cachedPtr)));
        return made;
    }
    StringTable* AddTable(const char* path, std::vector<const char*> texts)
    {
        StringTable* table = Add<StringTable>(path);
        table->entries = managed::ArrayOf<managed::String*>::New(static_cast<int32_t>(texts.size()));
        for (size_t i = 0; i < texts.size(); ++i)
            table->entries->Data()[i] = managed::String::NewFromUTF8(texts[i]);
        return table;
    }
    static std::string Get(const char* key)
    {
        return Localization::Get(managed::String::NewFromUTF8(key))->ToUTF8();
    }
    static int CountLogged(LogMode group)
    {
        // A mode is a set of bits, so an entry counts as soon as it shares one bit with the group.
        return static_cast<int>(std::count_if(LogEntries::Entries().begin(), LogEntries::Entries().end(),
            [group](const LogEntries::Entry& entry) { return (LogMode(entry.mode) & group) != 0; }));
    }

    ResourceManager* m_Resources = nullptr;
    Game::LanguageSettings* m_Settings = nullptr;
    std::vector<MonoScript*> m_Scripts;
    std::vector<RadirEngine::Object*> m_Made;
};

TEST(LanguageCodes, SystemLanguagesMapToTheGamesCodes)
{
    // 39 is the highest number here with a code of its own. 40 to 42, and -1 and 1000 from outside
    // the range, give 0, which stands for no mapping.
    const struct
    {
        int32_t systemLanguage;
        int32_t code;
    } cases[] = {{0, 3}, {6, 199}, {9, 138}, {10, 44}, {14, 82}, {15, 37}, {17, 95}, {26, 140}, {34, 57},
        {39, 192}, {40, 0}, {41, 0}, {42, 0}, {-1, 0}, {1000, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Localization::LanguageCodeOf(c.systemLanguage), c.code) << c.systemLanguage;
}

TEST_F(Localizations, TheDevicesLanguageChoosesItsTableAndUnmappedOnesFallBackToTheDefault)
{
    // French is 82 and has a table, so it gives "Jouer"; with the default forced the same device
    // gives 44 and "Play". 40 maps to 0 and 22 has no table, so both end at the default, 44.
    const struct
    {
        int32_t systemLanguage;
        bool forceDefault;
        int32_t language;
        const char* play;
    } cases[] = {{kSystemEnglish, false, 44, "Play"}, {kSystemFrench, false, 82, "Jouer"},
        {kSystemSimplifiedChinese, false, 44, "Play"}, {kSystemFrench, true, 44, "Play"},
        {22 /* Japanese: no table */, false, 44, "Play"}};
    for (const auto& c : cases)
    {
        // The same settings object changes between passes, so each Load has to read it again and
        // replace the texts of the pass before.
        m_Settings->Set(Localization::kDefaultLanguage, c.forceDefault);
        Localization::Load(c.systemLanguage);
        EXPECT_EQ(Localization::get_Language(), c.language) << c.systemLanguage;
        EXPECT_EQ(Get("play"), c.play) << c.systemLanguage;
    }
    EXPECT_EQ(Localization::get_Font(), nullptr) << "no font table";
}

TEST_F(Localizations, AnUnknownKeyShowsItselfAndWarnsOnEveryCall)
{
    Localization::Load(kSystemEnglish);
    int warnings = 0;
    std::vector<std::string> texts;
    {
        // The log is counted while this object is in scope; the results are kept outside for the
        // checks below.
        LogEntries log;
        for (const char* key : {"missing", "missing", "quit"})
            texts.push_back(Get(key));
        warnings = CountLogged(kLogModeWarningGroup);
    }
    EXPECT_EQ(warnings, 2);
    EXPECT_EQ(texts, (std::vector<std::string> {"missing", "missing", "Quit"}));
}

// A table shorter than the key list failed the first use and every later one: its missing texts
// now show their keys, reported once.
TEST_F(Localizations, AShortTableShowsTheKeysPastItsEnd)
{
    AddTable("Localization/Strings_German", {"Spielen"});
    int errors = 0;
    std::vector<std::string> texts;
    {
        LogEntries log;
        // 15 maps to code 37, the German table. It holds one text for three keys: entry 0 gives
        // "Spielen", entries 1 and 2 lie past its end.
        Localization::Load(15);
        for (const char* key : {"play", "quit", "title"})
            texts.push_back(Get(key));
        // (The test's assets are not from a file: each unload of one is refused with an error too.)
        errors = static_cast<int>(std::count_if(LogEntries::Entries().begin(), LogEntries::Entries().end(),
            [](const LogEntries::Entry& entry) { return entry.message.find("string table") != std::string::npos; }));
    }
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(texts, (std::vector<std::string> {"Spielen", "quit", "title"}));
}

TEST_F(Localizations, TheFontIsTheFirstEntryOfTheLanguageAndAnEmptyTableGivesNone)
{
    Game::FontTable* fonts = Add<Game::FontTable>(Game::kLocalizationFontsPath);
    fonts->entries = managed::ArrayOf<Game::FontEntry*>::New(0);
    Localization::Load(kSystemEnglish);
    EXPECT_EQ(Localization::get_Font(), nullptr);

    // Entry 0 is for 82, entries 1 and 2 are both for 44, so English must give made[1]. The second
    // Load is needed because the font was settled by the first.
    fonts->entries = managed::ArrayOf<Game::FontEntry*>::New(3);
    const int32_t languages[] = {82, 44, 44};
    RadirEngine::Font* made[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        auto* entry = managed::New<Game::FontEntry>();
        entry->language = languages[i];
        entry->font = made[i] = managed::New<RadirEngine::Font>(); // script fonts without a native font
        fonts->entries->Data()[i] = entry;
    }
    Localization::Load(kSystemEnglish);
    EXPECT_EQ(Localization::get_Font(), made[1]);
}

TEST_F(Localizations, MissingSettingsOrTablesFailTheLoad)
{
    // Forcing the default makes the English table irrelevant: language 7 is asked for, and it has
    // none. Since texts must still be null after the exception, Load may set it only once the
    // table has been read.
    m_Settings->Set(7, true); // a default language without a table
    const ScriptApiTests::RaisedException raised
        = ScriptApiTests::CatchManaged([] { Localization::Load(kSystemEnglish); });
    EXPECT_EQ(raised.className, "System.NullReferenceException");
    EXPECT_EQ(Localization::texts, nullptr) << "nothing half-loaded";
}
// The player's choice on the settings screen is kept in the preferences: the first use of a
// later run (texts not read yet) shows the chosen language whatever the device's is.
TEST_F(Localizations, TheChosenLanguageOutlivesTheRunAndOverridesTheDevices)
{
    // Preferences go to a folder named after the process, so no earlier choice is found there and
    // runs side by side do not share one.
    const std::string saved = GetPlayerDataFolder();
    const std::filesystem::path root
        = std::filesystem::temp_directory_path() / ("radir-chosen-language-" + std::to_string(getpid()));
    SetPlayerDataFolder(root.string());
    auto* key = managed::String::NewFromUTF8(Game::kChosenLanguageKey);
    // The language of the machine is not known in advance, so the expected texts follow from it.
    const bool deviceIsFrench = Localization::LanguageCodeOf(RadirEngine::Application::get_systemLanguage()) == 82;
    EXPECT_EQ(Get("play"), deviceIsFrench ? "Jouer" : "Play") << "the device's, with no choice";
    EXPECT_FALSE(RadirEngine::PlayerPrefs::HasKey(key)) << "a read chooses nothing";

    // The choice is the opposite of what the device shows, so the text after it can only come from
    // the choice. It is stored as a system language number, 10 or 14, not as a code.
    const int32_t chosen = deviceIsFrench ? kSystemEnglish : kSystemFrench;
    Localization::Choose(chosen);
    EXPECT_EQ(Get("play"), deviceIsFrench ? "Play" : "Jouer") << "at once";
    EXPECT_EQ(RadirEngine::PlayerPrefs::GetInt(key, -1), chosen);
    // Dropping the texts stands for a restart: the next Get loads again and has just the
    // preferences to go by.
    Localization::texts = nullptr;
    EXPECT_EQ(Get("play"), deviceIsFrench ? "Play" : "Jouer") << "the next run";
    EXPECT_EQ(Localization::get_ChosenSystemLanguage(), chosen);

    SetPlayerDataFolder(saved);
    std::filesystem::remove_all(root);
}

// The language button steps through the languages it offers from the one shown; from any other
// it starts at the first.
TEST(LanguageSwitchOrder, TheNextLanguageFollowsTheOneShown)
{
    // The input is a game code, the result a system language number. 44 leads to 15, whose code is
    // 37, and 37 leads back to 10, English. 82 is not among those offered, so it starts at 10 as 0
    // does.
    const std::pair<int32_t, int32_t> cases[] = {{44, 15}, {37, 10}, {82, 10}, {0, 10}};
    for (auto [shown, next] : cases)
        EXPECT_EQ(Game::LanguageSwitch::NextOf(shown), next) << shown;
}
} // namespace LocalizationCases

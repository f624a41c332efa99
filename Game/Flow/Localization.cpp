/*
 * Joins two parallel lists, the keys and one language's texts, into the dictionary that lookups
 * read, and picks the font for the same language. A system language value becomes a language code,
 * the code becomes a table path, and the table found there, or else the default language's, is
 * matched with the keys by index. The results sit in class-wide fields, where a null `texts` means
 * that nothing has loaded yet; the getters test for that and load on demand.
 */
#include "Game/Flow/Localization.h"

#include "Game/Flow/FontTable.h"
#include "Game/Flow/LanguageSettings.h"
#include "Game/Flow/StringTable.h"
#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "ScriptApi/Assets/Resources.h"
#include "ScriptApi/Core/Application.h"
#include "ScriptApi/Core/PlayerPrefs.h"
#include "ScriptApi/Logging/ScriptLog.h"

#include <string>

namespace Game
{
namespace
{
// An entry's position in the array below is its system language value, so the order carries the
// mapping: index 10 gives code 44, English. Inserting an entry in the middle would shift every
// language after it.
struct LanguageName
{
    int32_t code;
    const char* name;
};

// The game's language codes with the names that form their tables' paths; the system
// languages 0 to 39 map to these in order.
constexpr LanguageName kSystemLanguageCodes[] = {{3, "Afrikaans"}, {5, "Arabic"}, {24, "Basque"},
    {25, "Belarusian"}, {26, "Bulgarian"}, {32, "Catalan"}, {199, "Chinese"}, {34, "Czech"}, {36, "Danish"},
    {138, "Dutch"}, {44, "English"}, {76, "Estonian"}, {78, "Faroese"}, {79, "Finnish"}, {82, "French"},
    {37, "German"}, {43, "Greek"}, {95, "Hebrew"}, {97, "Hungarian"}, {104, "Icelandic"}, {100, "Indonesian"},
    {105, "Italian"}, {109, "Japanese"}, {117, "Korean"}, {121, "Latvian"}, {124, "Lithuanian"},
    {140, "Norwegian"}, {145, "Polish"}, {147, "Portuguese"}, {152, "Romanian"}, {154, "Russian"},
    {160, "SerboCroatian"}, {162, "Slovak"}, {163, "Slovenian"}, {57, "Spanish"}, {174, "Swedish"},
    {178, "Thai"}, {184, "Turkish"}, {189, "Ukrainian"}, {192, "Vietnamese"}};
// Stands for code 0, which no entry of the array uses.
constexpr const char* kUnmappedLanguageName = "Unknown";

template<class T> T* LoadResource(const char* path)
{
    return RadirEngine::Resources::Load<T>(managed::String::NewFromUTF8(path));
}

// Script code cannot catch a call on null: a missing asset fails here, as the first read of it
// would.
template<class T> T* Required(T* asset)
{
    if (!RadirEngine::Object::op_Implicit(asset))
        managed::RaiseNullReference("Object reference not set to an instance of an object");
    return asset;
}

// Accepts a missing asset, because the font table is optional.
void Unload(RadirEngine::Object* asset)
{
    if (RadirEngine::Object::op_Implicit(asset))
        RadirEngine::Resources::UnloadAsset(asset);
}

// A table without an array counts as empty, which keeps the loop in `Load` from reading through a
// null array.
int32_t LengthOf(managed::ArrayOf<managed::String*>* entries)
{
    return entries != nullptr ? static_cast<int32_t>(entries->GetLength()) : 0;
}

void ReportShortTable(int32_t language, int32_t texts, int32_t keys)
{
    const std::string message = "The string table of language " + std::to_string(language) + " has "
        + std::to_string(texts) + " texts for " + std::to_string(keys) + " keys; the keys without a text show the key.";
    RadirEngine::ScriptLog::Error(managed::String::NewFromUTF8(message.c_str()));
}
} // namespace

// The array has 40 entries, so 39 is the last value that maps; -1 or 40 gives 0, the unmapped
// code.
int32_t Localization::LanguageCodeOf(int32_t systemLanguage)
{
    if (systemLanguage < 0 || systemLanguage >= static_cast<int32_t>(std::size(kSystemLanguageCodes)))
        return kUnmappedLanguage;
    return kSystemLanguageCodes[systemLanguage].code;
}

// Code 44 gives "Localization/Strings_English" and code 0 gives "Localization/Strings_Unknown". A
// code that the array lacks, such as 7, keeps its number: "Localization/Strings_7".
managed::String* Localization::TablePathOf(int32_t languageCode)
{
    std::string path = kLocalizationTablePrefix;
    if (languageCode == kUnmappedLanguage)
        path += kUnmappedLanguageName;
    else
    {
        const char* name = nullptr;
        for (const LanguageName& known : kSystemLanguageCodes)
            name = known.code == languageCode ? known.name : name;
        path += name != nullptr ? std::string(name) : std::to_string(languageCode);
    }
    return managed::String::NewFromUTF8(path.c_str());
}

void Localization::Load(int32_t systemLanguage)
{
    auto* loaded = managed::Dictionary<managed::String*, managed::String*>::New();
    const int32_t code = LanguageCodeOf(systemLanguage);
    LanguageSettings* settings = Required(LoadResource<LanguageSettings>(kLanguageSettingsPath));
    StringTable* keys = Required(LoadResource<StringTable>(kLocalizationKeysPath));

    StringTable* table = nullptr;
    int32_t chosen = code;
    // With `forceDefault` set the table stays null, so the branch below reads the default language
    // whatever was asked for. The same branch serves a language that has no table.
    if (!settings->forceDefault)
        table = RadirEngine::Resources::Load<StringTable>(TablePathOf(code));
    if (!RadirEngine::Object::op_Implicit(table))
    {
        // `chosen` follows the table that is really read, so the font, the reported language and
        // the error message agree with the texts. There is no further fallback: the default table
        // is required.
        chosen = settings->defaultLanguage;
        table = Required(RadirEngine::Resources::Load<StringTable>(TablePathOf(chosen)));
    }

    // A table shorter than the key list would leave the class unusable for the run: the keys
    // past its end show themselves, reported once.
    const int32_t keyCount = LengthOf(keys->entries);
    const int32_t textCount = LengthOf(table->entries);
    if (textCount < keyCount)
        ReportShortTable(chosen, textCount, keyCount);
    for (int32_t i = 0; i < keyCount; ++i)
    {
        managed::String* key = keys->entries->Data()[i];
        // Skipping a null key leaves the index alone, so later keys still meet their own texts.
        if (key == nullptr)
            continue;
        // With 5 keys and 3 texts, the keys at index 3 and 4 get null here and map to themselves,
        // as does a key whose text entry is null.
        managed::String* text = i < textCount ? table->entries->Data()[i] : nullptr;
        loaded->set_Item(key, text != nullptr ? text : key);
    }

    RadirEngine::Font* chosenFont = nullptr;
    FontTable* fonts = LoadResource<FontTable>(kLocalizationFontsPath);
    // Without a font table the font stays null and the texts still load.
    if (RadirEngine::Object::op_Implicit(fonts))
        chosenFont = fonts->FontFor(chosen);

    // The assets are let go only now, after the last read of their entries, the default language
    // and the font.
    Unload(fonts);
    Unload(settings);
    Unload(table);
    Unload(keys);
    // The three fields change together, after the steps that fail on a missing required asset, so
    // such a failure leaves the earlier language in use.
    texts = loaded;
    language = chosen;
    font = chosenFont;
}

// The preference holds a system language value, not a language code, so a stored 10 still has to
// pass through `LanguageCodeOf` when it is loaded.
int32_t Localization::get_ChosenSystemLanguage()
{
    return RadirEngine::PlayerPrefs::GetInt(
        managed::String::NewFromUTF8(kChosenLanguageKey), RadirEngine::Application::get_systemLanguage());
}

// The choice is written before the load, so it is recorded even if the load then fails.
void Localization::Choose(int32_t systemLanguage)
{
    RadirEngine::PlayerPrefs::SetInt(managed::String::NewFromUTF8(kChosenLanguageKey), systemLanguage);
    Load(systemLanguage);
}

// `texts` stays null until a load succeeds, so a failed first load is tried again at the next use.
void Localization::EnsureLoaded()
{
    if (texts == nullptr)
        Load(get_ChosenSystemLanguage());
}

// `Load` maps a key without a text to itself, so the warning means that the key is not in the key
// list at all. A null key is reported as an empty one and comes back as null.
managed::String* Localization::Get(managed::String* key)
{
    EnsureLoaded();
    managed::String* text = nullptr;
    if (key != nullptr && texts->TryGetValue(key, text))
        return text;
    const std::string message = "Localization: no text for the key \"" + (key != nullptr ? key->ToUTF8() : "") + "\"";
    RadirEngine::ScriptLog::Warning(managed::String::NewFromUTF8(message.c_str()));
    return key;
}

RadirEngine::Font* Localization::get_Font()
{
    EnsureLoaded();
    return font;
}

int32_t Localization::get_Language()
{
    EnsureLoaded();
    return language;
}

RADIR_MANAGED_CLASS(Localization, managed::Object, kGameNamespace, "Localization")
{
    builder.Abstract().Sealed();
    RADIR_STATIC_FIELD(texts).Private();
    RADIR_STATIC_FIELD(language).Private();
    RADIR_STATIC_FIELD(font).Private();
    RADIR_METHOD(Get);
    RADIR_METHOD(get_Font);
    RADIR_METHOD(get_Language);
    RADIR_METHOD(LanguageCodeOf);
    RADIR_METHOD(TablePathOf);
    RADIR_METHOD(Load);
    RADIR_METHOD(Choose);
    RADIR_METHOD(get_ChosenSystemLanguage);
}
} // namespace Game

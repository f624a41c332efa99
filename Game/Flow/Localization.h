#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Dictionary.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Rendering/Font.h"

#include <cstdint>

namespace Game
{
// The texts and the font of the player's language. The first use picks the language from the
// device's, reads that language's string table from the resources into `texts` and lets the
// assets go; lookups are then dictionary reads. Class-wide members only.
struct Localization : managed::Object
{
    static constexpr int32_t kDefaultLanguage = 44;
    static constexpr int32_t kUnmappedLanguage = 0;

    static inline managed::Dictionary<managed::String*, managed::String*>* texts = nullptr;
    static inline int32_t language = 0;
    static inline RadirEngine::Font* font = nullptr;

    // The text of the key, or the key itself (with a warning) when no text has it.
    static managed::String* Get(managed::String* key);
    static RadirEngine::Font* get_Font();
    static int32_t get_Language();
    // The game's language code of the engine's system language.
    static int32_t LanguageCodeOf(int32_t systemLanguage);
    // The resource path of a language's string table.
    static managed::String* TablePathOf(int32_t languageCode);

    // Reads the texts anew as for a device of this system language; the first use reads them for
    // the language the player chose on the settings screen, else for the device's own.
    static void Load(int32_t systemLanguage);
    // The player's choice of language (a system language value), kept in the preferences, and the
    // texts read anew for it.
    static void Choose(int32_t systemLanguage);
    // The system language whose texts the first use reads: the player's choice, else the device's.
    static int32_t get_ChosenSystemLanguage();

private:
    static void EnsureLoaded();
};
RADIR_MANAGED_TYPE(Localization);

// The fixed resource paths of the localisation assets.
inline constexpr const char* kLanguageSettingsPath = "Localization/LanguageSettings";
inline constexpr const char* kLocalizationKeysPath = "Localization/Keys";
inline constexpr const char* kLocalizationFontsPath = "Localization/Fonts";
inline constexpr const char* kLocalizationTablePrefix = "Localization/Strings_";
// The preference key of the player's choice of language.
inline constexpr const char* kChosenLanguageKey = "Language";
} // namespace Game

/*
 * Holds the default language and the force flag as one asset, filled with the built-in default on
 * construction.
 */
#include "Game/Flow/LanguageSettings.h"

#include "Game/Flow/Localization.h"
#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace Game
{
void LanguageSettings::Construct()
{
    ScriptableObject::Construct();
    defaultLanguage = Localization::kDefaultLanguage;
}

void LanguageSettings::Set(int32_t language, bool force)
{
    // Both values are replaced together, and nothing is notified; a reader sees the change when it
    // next calls the getters.
    defaultLanguage = language;
    forceDefault = force;
}

RADIR_MANAGED_CLASS(LanguageSettings, RadirEngine::ScriptableObject, kGameNamespace, "LanguageSettings")
{
    RADIR_FIELD(defaultLanguage);
    RADIR_FIELD(forceDefault);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(get_DefaultLanguage);
    RADIR_METHOD(get_ForceDefault);
    RADIR_METHOD(Set);
}
} // namespace Game

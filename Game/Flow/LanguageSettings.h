#pragma once

#include "ScriptApi/Assets/ScriptableObject.h"

#include <cstdint>

namespace Game
{
// Which language the texts default to, and whether the device's language is ignored.
struct LanguageSettings : RadirEngine::ScriptableObject
{
    int32_t defaultLanguage;
    bool forceDefault;

    void Construct();
    int32_t get_DefaultLanguage() const { return defaultLanguage; }
    bool get_ForceDefault() const { return forceDefault; }
    void Set(int32_t language, bool force);
};
RADIR_MANAGED_TYPE(LanguageSettings);
} // namespace Game

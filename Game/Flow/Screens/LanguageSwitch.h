#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"

#include <cstdint>

namespace Game
{
// The settings screen's language button: each press moves to the next language the game has
// texts for, keeps the choice for later runs and shows the scene's labels in it at once.
struct LanguageSwitch : RadirEngine::MonoBehaviour
{
    // The languages offered, as system language values (English, German).
    static constexpr int32_t kLanguages[] = {10, 15};

    void OnPressed();
    // The offered language after the one of the game's language code shown (the first when that
    // one is not offered).
    static int32_t NextOf(int32_t languageCode);
};
RADIR_MANAGED_TYPE(LanguageSwitch);
} // namespace Game

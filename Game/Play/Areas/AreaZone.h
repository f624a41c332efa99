#pragma once

#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// A named stretch of a level along x, from the object's x to x + `width`, and the time scale that
// holds inside it. The head-up display's area tracker finds it through `AreaList`.
struct AreaZone : RadirEngine::MonoBehaviour
{
    managed::String* areaName;
    float width;
    float timeScale;

    static constexpr const char* kUnnamedNote = "AreaZone: the area name is not set";

    void Construct();
    // A debug check of the name, which the hints and the display match: noted in the log only.
    void Awake();
};
RADIR_MANAGED_TYPE(AreaZone);
} // namespace Game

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

    void Construct();
};
RADIR_MANAGED_TYPE(AreaZone);
} // namespace Game

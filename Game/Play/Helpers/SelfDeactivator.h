#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// Deactivates its game object when a scene event asks; no game code calls it.
struct SelfDeactivator : RadirEngine::MonoBehaviour
{
    void Deactivate();
};
RADIR_MANAGED_TYPE(SelfDeactivator);
} // namespace Game

#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// The click sound of the button on its own object.
struct ButtonSound : RadirEngine::MonoBehaviour
{
    void Start();
    void OnClick();
};
RADIR_MANAGED_TYPE(ButtonSound);
} // namespace Game

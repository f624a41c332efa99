#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/Sprite.h"
#include "ScriptApi/Widgets/Graphics/Image.h"

#include <cstdint>

namespace Game
{
// An image showing one of its sprites by a 1-based index (medals, goal icons); 0 or less shows
// none: the image is switched off then.
struct SpriteByIndex : RadirEngine::MonoBehaviour
{
    RadirEngine::UI::Image* image;
    managed::ArrayOf<RadirEngine::Sprite*>* sprites;
    int32_t index;

    // An index above the array's length raises System.IndexOutOfRangeException.
    void SetIndex(int32_t value);
    int32_t get_Index() const { return index; }

    void Awake();
};
RADIR_MANAGED_TYPE(SpriteByIndex);
} // namespace Game

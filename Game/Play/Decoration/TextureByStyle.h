#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "ScriptApi/Rendering/Texture.h"

namespace Game
{
// Picks a renderer's main texture by the level's style variant: A for variant 0 or no layout,
// B for variant 1, nothing for any other.
struct TextureByStyle : RadirEngine::MonoBehaviour
{
    RadirEngine::Texture* textureA;
    RadirEngine::Texture* textureB;
    RadirEngine::Renderer* rendererRef;

    void Start();
};
RADIR_MANAGED_TYPE(TextureByStyle);
} // namespace Game

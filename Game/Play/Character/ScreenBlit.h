#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/Material.h"

namespace Game
{
// Draws a texture over the camera's finished frame through the first pass of a material.
struct ScreenBlit : RadirEngine::MonoBehaviour
{
    RadirEngine::Material* material;
    // Set in the scene beside the material; nothing reads it.
    RadirEngine::Object* companion;
    RadirEngine::Texture* texture;

    void OnPostRender();
};
RADIR_MANAGED_TYPE(ScreenBlit);
} // namespace Game

#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/Material.h"

namespace Game
{
// Draws a texture over the camera's finished frame through the first pass of a material.
struct ScreenBlit : RadirEngine::MonoBehaviour
{
    RadirEngine::Material* material;
    // Set in the scene beside the material; only checked when the component starts.
    RadirEngine::Object* companion;
    RadirEngine::Texture* texture;

    void Start();
    void OnPostRender();
};
RADIR_MANAGED_TYPE(ScreenBlit);
} // namespace Game

#pragma once

#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Renderer.h"

namespace Game
{
// Gives its object one of two looks when the level starts, the material and the matching surface
// tag together, so the object's colour and the colour rule for it always agree.
struct RandomColourVariant : RadirEngine::MonoBehaviour
{
    RadirEngine::GameObject* tagTarget;
    RadirEngine::Renderer* targetRenderer;
    RadirEngine::Material* materialA;
    RadirEngine::Material* materialB;
    managed::String* tagA;
    managed::String* tagB;

    void Start();
};
RADIR_MANAGED_TYPE(RandomColourVariant);
} // namespace Game

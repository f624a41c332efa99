#pragma once

#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Renderer.h"

namespace Game
{
// Gives a level object another material and surface tag when the level starts; `Restore` undoes
// that once (or hides the object instead).
struct MaterialTagSwap : RadirEngine::MonoBehaviour
{
    RadirEngine::GameObject* taggedObject;
    RadirEngine::Renderer* surfaceRenderer;
    RadirEngine::Material* swapMaterial;
    managed::String* swapTag;
    bool hideOnRestore;
    bool restored;
    RadirEngine::Material* previousMaterial;
    managed::String* previousTag;

    void Start();
    void Restore();
};
RADIR_MANAGED_TYPE(MaterialTagSwap);
} // namespace Game

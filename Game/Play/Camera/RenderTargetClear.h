#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/RenderTexture.h"

namespace Game
{
// Clears a render texture (the back buffer when none is set) before its camera draws, as the
// camera's clear flags say, with the camera's background colour.
struct RenderTargetClear : RadirEngine::MonoBehaviour
{
    RadirEngine::RenderTexture* targetTexture;
    RadirEngine::Camera* camera;

    void Awake() { camera = GetComponent<RadirEngine::Camera>(); }
    void OnPreRender();
};
RADIR_MANAGED_TYPE(RenderTargetClear);
} // namespace Game

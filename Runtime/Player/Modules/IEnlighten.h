#pragma once

#include "Runtime/CoreServices/Math/Vector4f.h"

class Renderer;

// What the engine asks of the real-time GI module once it has published itself (GetIEnlighten).
class IEnlighten
{
public:
    virtual ~IEnlighten() = default;

    // The renderer's emissive colour as the real-time GI system should see it from now on.
    virtual void UpdateRendererEmission(Renderer& renderer, const Vector4f& emission) = 0;
    // A scene's objects are awake (its GI data merged into the active lightmap settings), or the
    // scene's GI data has just left them.
    virtual void OnSceneLoaded(int /*sceneHandle*/) { }
    virtual void OnSceneUnloaded(int /*sceneHandle*/) { }
};

#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Math/ColorRGBAf.h"

#include <cstdint>

class Renderer;

// What the engine asks of the real-time GI module once it has published itself (GetIEnlighten).
// The order of the operations is the interface's slot order.
class IEnlighten
{
public:
    virtual ~IEnlighten() = default;

    // The renderer's emissive colour as the real-time GI system should see it from now on; false
    // when the renderer (may be null) is not part of the GI scene.
    virtual bool SetRendererEmission(Renderer* renderer, const ColorRGBAf& emission) = 0;
    // Renders the albedo and emission of the renderer's system again; false when it has none.
    virtual bool QueueRendererMaterialUpdate(int32_t rendererInstanceID) = 0;
    // A scene's objects are awake and its GI data merged into the active lightmap settings.
    virtual void OnSceneLoaded(int sceneHandle) = 0;
    // Brings the GI systems in line with the active lightmap settings, reading missing data from
    // `folder`; an empty folder after a scene's GI data has left them.
    virtual void SyncGIData(const CoreString& folder) = 0;
    virtual void QueueAllMaterialUpdates() = 0;
};

#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/Delegate.h"
#include "ScriptApi/Core/Behaviour.h"

#include <cstdint>

namespace RadirEngine
{
struct Camera;
struct Material;

// The delegate of Canvas.willRenderCanvases: no arguments, no result; multicast.
struct WillRenderCanvases : managed::MulticastDelegate
{
    void Invoke();
};
RADIR_MANAGED_TYPE(WillRenderCanvases);

// The root of a UI hierarchy: its render mode, scale and sorting live natively. Render mode,
// camera, plane distance and target display come from stored data only.
struct Canvas : Behaviour
{
    // Raised by the engine once a frame before the canvases update their batches; the UI
    // library's rebuilds run inside it.
    static inline WillRenderCanvases* willRenderCanvases = nullptr;
    static void add_willRenderCanvases(WillRenderCanvases* value);
    static void remove_willRenderCanvases(WillRenderCanvases* value);

    int32_t get_renderMode();
    bool get_isRootCanvas();
    Camera* get_worldCamera();
    float get_scaleFactor();
    void set_scaleFactor(float value);
    float get_referencePixelsPerUnit();
    void set_referencePixelsPerUnit(float value);
    bool get_pixelPerfect();
    int32_t get_renderOrder();
    bool get_overrideSorting();
    void set_overrideSorting(bool value);
    int32_t get_sortingOrder();
    void set_sortingOrder(int32_t value);
    int32_t get_sortingLayerID();
    void set_sortingLayerID(int32_t value);
    static Material* GetDefaultCanvasMaterial();
    // A handler's exception passes out to the caller; later handlers do not run.
    static void SendWillRenderCanvases();
    static void ForceUpdateCanvases();
};
RADIR_MANAGED_TYPE(Canvas);
} // namespace RadirEngine

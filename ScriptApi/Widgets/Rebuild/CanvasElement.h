#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

#include <cstdint>

namespace RadirEngine
{
struct Transform;
}

namespace RadirEngine::UI
{
// The five passes of a canvas update: three over the layout queue, two over the graphic queue.
enum class CanvasUpdateStage : int32_t
{
    Prelayout = 0,
    Layout = 1,
    PostLayout = 2,
    PreRender = 3,
    LatePreRender = 4,
};
RADIR_MANAGED_TYPE(CanvasUpdateStage);

// What CanvasRebuildQueue asks of a queued element.
struct CanvasElement : managed::Object
{
    void Rebuild(CanvasUpdateStage stage);
    Transform* GetTransform();
    void LayoutComplete();
    void GraphicUpdateComplete();
    bool IsDestroyed();

    // The virtual calls, for holders of any element.
    static void RebuildOf(CanvasElement* element, CanvasUpdateStage stage);
    static Transform* TransformOf(CanvasElement* element);
    static void LayoutCompleteOf(CanvasElement* element);
    static void GraphicUpdateCompleteOf(CanvasElement* element);
    static bool IsDestroyedOf(CanvasElement* element);
};
RADIR_MANAGED_TYPE(CanvasElement);
} // namespace RadirEngine::UI

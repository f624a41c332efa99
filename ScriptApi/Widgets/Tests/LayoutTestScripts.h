#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Widgets/Rebuild/CanvasElement.h"

#include <cstdint>
#include <functional>

namespace RadirEngine::UI
{
struct ILayoutSizeSource;
}

// Script components of the rebuild and layout tests. They note what they are asked in
// WidgetLog() as "<game object>:<call>".
namespace WidgetsTests
{
// A queued element: notes each stage and notice. `queueDuringLayout` is queued for layout from
// its stage 0, `queueGraphicDuringGraphic` tries a graphic registration from stage 3,
// `unregisterDuringGraphic` unregisters itself from stage 3, and `raiseAtStage` raises there.
struct ElementProbe : RadirEngine::MonoBehaviour
{
    managed::Object* queueDuringLayout; // an ElementProbe
    bool queueGraphicDuringGraphic;
    bool unregisterDuringGraphic;
    int32_t raiseAtStage;

    void Construct();
    void Rebuild(RadirEngine::UI::CanvasUpdateStage stage);
    RadirEngine::Transform* GetTransform() { return get_transform(); }
    void LayoutComplete();
    void GraphicUpdateComplete();
    bool IsDestroyed() { return !RadirEngine::Object::op_Implicit(this); }
    RadirEngine::UI::CanvasElement* AsElement() { return reinterpret_cast<RadirEngine::UI::CanvasElement*>(this); }
};
RADIR_MANAGED_TYPE(ElementProbe);

// A clipper that notes "clip:<name>"; with `queueGraphic` set it queues that element for graphic
// rebuild while it clips.
struct ClipperProbe : managed::Object
{
    managed::String* name;
    managed::Object* queueGraphic; // an ElementProbe

    void PerformClipping();
};
RADIR_MANAGED_TYPE(ClipperProbe);

// A size source of a chosen priority reporting fixed sizes; notes its calculations.
struct SizeProbe : RadirEngine::MonoBehaviour
{
    float minWidth;
    float preferredWidth;
    float flexibleWidth;
    float minHeight;
    float preferredHeight;
    float flexibleHeight;
    int32_t priority;

    void Construct();
    void CalculateInputHorizontal();
    void CalculateInputVertical();
    float MinWidth() { return minWidth; }
    float PreferredWidth() { return preferredWidth; }
    float FlexibleWidth() { return flexibleWidth; }
    float MinHeight() { return minHeight; }
    float PreferredHeight()
    {
        if (DuringPreferredHeight)
            DuringPreferredHeight();
        return preferredHeight;
    }
    float FlexibleHeight() { return flexibleHeight; }
    int32_t Priority() { return priority; }
    static inline std::function<void()> DuringPreferredHeight;
    // A script's selector of the preferred height, read through the interface.
    static float ReadPreferredHeight(RadirEngine::UI::ILayoutSizeSource* source);
};
RADIR_MANAGED_TYPE(SizeProbe);

// A layout driver that notes its two steps; the self-driver kind runs first on its object.
struct DriverProbe : RadirEngine::MonoBehaviour
{
    void SetLayoutHorizontal();
    void SetLayoutVertical();
};
RADIR_MANAGED_TYPE(DriverProbe);

struct SelfDriverProbe : RadirEngine::MonoBehaviour
{
    void SetLayoutHorizontal();
    void SetLayoutVertical();
};
RADIR_MANAGED_TYPE(SelfDriverProbe);

// A layout group driver that places nothing, to build group chains.
struct GroupProbe : RadirEngine::MonoBehaviour
{
    void SetLayoutHorizontal();
    void SetLayoutVertical();
};
RADIR_MANAGED_TYPE(GroupProbe);

// A layout driver whose horizontal step runs the test's `DuringHorizontal`, to change the scene in
// the middle of a rebuild.
struct StepHookDriver : RadirEngine::MonoBehaviour
{
    static inline std::function<void()> DuringHorizontal;

    void SetLayoutHorizontal()
    {
        if (DuringHorizontal)
            DuringHorizontal();
    }
    void SetLayoutVertical() { }
};
RADIR_MANAGED_TYPE(StepHookDriver);

// Leaves its object out of layout groups while `ignore` is set.
struct IgnoreProbe : RadirEngine::MonoBehaviour
{
    bool ignore;
    bool IgnoreLayout() { return ignore; }
};
RADIR_MANAGED_TYPE(IgnoreProbe);
} // namespace WidgetsTests

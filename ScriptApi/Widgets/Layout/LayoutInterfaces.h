#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

#include <cstdint>

namespace RadirEngine::UI
{
// The layout system's view of components. A size source reports per axis a min, a preferred and
// a flexible size (negative: not set) under a priority; the query takes the highest priority.
struct ILayoutSizeSource : managed::Object
{
    void CalculateInputHorizontal();
    void CalculateInputVertical();
    float MinWidth();
    float PreferredWidth();
    float FlexibleWidth();
    float MinHeight();
    float PreferredHeight();
    float FlexibleHeight();
    int32_t Priority();
};
RADIR_MANAGED_TYPE(ILayoutSizeSource);

// An object that a parent group leaves out while IgnoreLayout is true.
struct ILayoutIgnorable : managed::Object
{
    bool IgnoreLayout();
};
RADIR_MANAGED_TYPE(ILayoutIgnorable);

// A component that writes rect transform values on an axis.
struct ILayoutDriver : managed::Object
{
    void SetLayoutHorizontal();
    void SetLayoutVertical();
};
RADIR_MANAGED_TYPE(ILayoutDriver);

// A driver that places its children: the layout root search climbs through these.
struct ILayoutGroupDriver : managed::Object
{
};
RADIR_MANAGED_TYPE(ILayoutGroupDriver);

// A driver that sizes its own rect: it runs before the other drivers of its object.
struct ILayoutSelfDriver : managed::Object
{
};
RADIR_MANAGED_TYPE(ILayoutSelfDriver);

// The virtual calls of the interfaces, for holders of any component.
struct LayoutCalls
{
    static void CalculateInputHorizontal(managed::Object* source);
    static void CalculateInputVertical(managed::Object* source);
    static float MinWidth(managed::Object* source);
    static float PreferredWidth(managed::Object* source);
    static float FlexibleWidth(managed::Object* source);
    static float MinHeight(managed::Object* source);
    static float PreferredHeight(managed::Object* source);
    static float FlexibleHeight(managed::Object* source);
    static int32_t Priority(managed::Object* source);
    static bool IgnoreLayout(managed::Object* ignorable);
    static void SetLayoutHorizontal(managed::Object* driver);
    static void SetLayoutVertical(managed::Object* driver);
};
} // namespace RadirEngine::UI

#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/Delegate.h"
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "ScriptApi/Core/Component.h"

#include <cstdint>

namespace RadirEngine
{
struct RectTransform;
}

namespace RadirEngine::UI
{
struct ILayoutSizeSource;

// A script's read of one size property of a source.
struct LayoutPropertySelector : managed::MulticastDelegate
{
    float Invoke(ILayoutSizeSource* source);
};
RADIR_MANAGED_TYPE(LayoutPropertySelector);

// The sizes of one game object combined from all its enabled size sources: a higher priority
// wins outright, equal priorities take the larger value, negative values never count.
struct LayoutSizeQuery : managed::Object
{
    using Selector = float (*)(managed::Object* source);

    // 0 for none; `source` receives the component that supplied the value, or none.
    static float GetLayoutProperty(
        RectTransform* rect, Selector selector, float defaultValue, managed::Object** source);
    static float GetLayoutProperty(RectTransform* rect, Selector selector, float defaultValue)
    {
        return GetLayoutProperty(rect, selector, defaultValue, nullptr);
    }
    // The same for scripts, with the selector a delegate (none raises the null-reference error).
    static float GetLayoutPropertyWithSource(
        RectTransform* rect, LayoutPropertySelector* selector, float defaultValue, ILayoutSizeSource*& source);
    static float GetLayoutPropertyOf(RectTransform* rect, LayoutPropertySelector* selector, float defaultValue);

    static float GetMinWidth(RectTransform* rect);
    static float GetPreferredWidth(RectTransform* rect);
    static float GetFlexibleWidth(RectTransform* rect);
    static float GetMinHeight(RectTransform* rect);
    static float GetPreferredHeight(RectTransform* rect);
    static float GetFlexibleHeight(RectTransform* rect);
    // Axis 0 the width form, any other the height form.
    static float GetMinSize(RectTransform* rect, int32_t axis);
    static float GetPreferredSize(RectTransform* rect, int32_t axis);
    static float GetFlexibleSize(RectTransform* rect, int32_t axis);
    // The three sizes of one axis from one walk over the sources, as the three queries give them.
    static void GetAxisSizes(RectTransform* rect, int32_t axis, float& min, float& preferred, float& flexible);

    // Fills `results` (cleared first) with the components of the object that are of the kind
    // (a class or an interface), disabled ones included, in component order.
    static void CollectComponents(Component* owner, managed::Class* kind, managed::List<Component*>* results);
    // A behaviour that is not active and enabled; false for other components.
    static bool IsDisabledBehaviour(Component* component);
};
RADIR_MANAGED_TYPE(LayoutSizeQuery);
} // namespace RadirEngine::UI

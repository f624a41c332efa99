/*
 * Reduces the sizes reported by the size sources on one object to a single number per property.
 * Two walks do the work, one for a single property and one for the three sizes of an axis; both
 * take their sources from LayoutComponentCache, skip the disabled ones and let PropertyPick choose
 * the winner. The width and height queries differ only in the reader function they pass in.
 * Scripts reach the same walk through a delegate wrapped in a lambda. Nothing computed here is
 * kept between calls.
 */
#include "ScriptApi/Widgets/Layout/LayoutSizeQuery.h"

#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Widgets/Layout/LayoutComponentCache.h"
#include "ScriptApi/Widgets/Layout/LayoutInterfaces.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <algorithm>
#include <limits>

namespace RadirEngine::UI
{
void LayoutSizeQuery::CollectComponents(Component* owner, managed::Class* kind, managed::List<Component*>* results)
{
    // Cleared before the owner is tested, so an owner that fails the test leaves an empty list and
    // not the matches of an earlier call.
    results->Clear();
    if (!RadirEngine::Object::op_Implicit(owner))
        return;
    // The engine filters by the kind, so only the matches get wrappers.
    owner->GetComponents(static_cast<managed::SystemType*>(kind->GetSystemType()), results);
}

bool LayoutSizeQuery::IsDisabledBehaviour(Component* component)
{
    // The type test must come first: the cast to Behaviour is valid only once it has passed.
    return managed::IsInstanceOf(component, managed::ClassOf<Behaviour>())
        && !static_cast<Behaviour*>(component)->get_isActiveAndEnabled();
}

namespace
{
// The best value of one property so far: a higher priority wins outright, an equal one only with
// a larger value; negative (and NaN) values never count.
struct PropertyPick
{
    // Starts as the caller's default and is returned unchanged when no source wins.
    float best;
    // The lowest possible priority, so a source of any higher priority replaces the default
    // outright, even with a smaller value: default 5, then priority 0 with value 2, gives 2.
    int32_t bestPriority = std::numeric_limits<int32_t>::min();
    managed::Object* source = nullptr;

    void Offer(managed::Object* component, int32_t priority, float value)
    {
        // Written as a negated comparison because NaN fails every comparison; `value < 0.0f` would
        // let it through. A rejected value leaves bestPriority alone, so a lower priority can
        // still win: priority 2 with -1, then priority 1 with 30, gives 30.
        if (priority < bestPriority || !(value >= 0.0f))
            return;
        // Offers of (priority 0, 50), (1, 20) and (1, 30) leave best at 50, then 20, then 30. On a
        // full tie the earlier source stays.
        if (priority > bestPriority || value > best)
        {
            best = value;
            bestPriority = priority;
            source = component;
        }
    }
};

// One walk over the enabled size sources of the rect's object; `read` is asked only of a source
// that can still win.
template<class Read>
float PickLayoutProperty(RectTransform* rect, Read read, float defaultValue, managed::Object** source)
{
    // Reset before the early return, so the caller never reads a leftover source.
    if (source != nullptr)
        *source = nullptr;
    // A missing rect gives 0, not defaultValue; the default applies only when the rect exists but
    // no source counts.
    if (!RadirEngine::Object::op_Implicit(rect))
        return 0.0f;
    const LayoutComponentCache::Matches sources(rect, managed::ClassOf<ILayoutSizeSource>());
    PropertyPick pick {defaultValue};
    for (int32_t i = 0; i < sources.Count(); ++i)
    {
        if (sources.IsDisabled(i))
            continue;
        Component* component = sources.Get(i);
        const int32_t priority = LayoutCalls::Priority(component);
        // Tested before the read because `read` may run a script delegate. Equal priorities must
        // still be read, since a larger value can win among them.
        if (priority >= pick.bestPriority)
            pick.Offer(component, priority, read(component));
    }
    if (source != nullptr)
        *source = pick.source;
    return pick.best;
}
} // namespace

// The runtime hands the delegate's result back boxed, so it is unboxed to a float here.
float LayoutPropertySelector::Invoke(ILayoutSizeSource* source)
{
    return managed::UnboxAs<float>(managed::InvokeDelegateWith(this, source));
}

float LayoutSizeQuery::GetLayoutProperty(
    RectTransform* rect, Selector selector, float defaultValue, managed::Object** source)
{
    return PickLayoutProperty(rect, selector, defaultValue, source);
}

float LayoutSizeQuery::GetLayoutPropertyWithSource(
    RectTransform* rect, LayoutPropertySelector* selector, float defaultValue, ILayoutSizeSource*& source)
{
    managed::Object* picked = nullptr;
    const float value = PickLayoutProperty(
        rect,
        [selector](managed::Object* component)
        {
            // The test sits inside the reader, so a null selector raises only when an enabled
            // source is actually read; with no such source the default is returned without an
            // error.
            if (selector == nullptr)
                managed::RaiseNullReference();
            return selector->Invoke(static_cast<ILayoutSizeSource*>(component));
        },
        defaultValue, &picked);
    // Stays null when the default was returned, which tells the caller that no component supplied
    // the value.
    source = static_cast<ILayoutSizeSource*>(picked);
    return value;
}

float LayoutSizeQuery::GetLayoutPropertyOf(RectTransform* rect, LayoutPropertySelector* selector, float defaultValue)
{
    ILayoutSizeSource* ignored = nullptr;
    return GetLayoutPropertyWithSource(rect, selector, defaultValue, ignored);
}

// Makes one pass where separate queries would make several, and looks up each source's priority
// once. The three picks are independent, so the minimum can come from one component and the
// flexible size from another.
void LayoutSizeQuery::GetAxisSizes(RectTransform* rect, int32_t axis, float& min, float& preferred, float& flexible)
{
    // Set before the rect test, so the outputs are defined on the early return too.
    min = preferred = flexible = 0.0f;
    if (!RadirEngine::Object::op_Implicit(rect))
        return;
    const LayoutComponentCache::Matches sources(rect, managed::ClassOf<ILayoutSizeSource>());
    PropertyPick minPick {0.0f};
    PropertyPick preferredPick {0.0f};
    PropertyPick flexiblePick {0.0f};
    for (int32_t i = 0; i < sources.Count(); ++i)
    {
        if (sources.IsDisabled(i))
            continue;
        Component* component = sources.Get(i);
        const int32_t priority = LayoutCalls::Priority(component);
        if (axis == 0)
        {
            // All three values are read without a priority test, because each pick may have
            // reached a different priority; Offer discards those that cannot win.
            minPick.Offer(component, priority, LayoutCalls::MinWidth(component));
            preferredPick.Offer(component, priority, LayoutCalls::PreferredWidth(component));
            flexiblePick.Offer(component, priority, LayoutCalls::FlexibleWidth(component));
        }
        else
        {
            minPick.Offer(component, priority, LayoutCalls::MinHeight(component));
            preferredPick.Offer(component, priority, LayoutCalls::PreferredHeight(component));
            flexiblePick.Offer(component, priority, LayoutCalls::FlexibleHeight(component));
        }
    }
    min = minPick.best;
    // The preferred size is never below the minimum: minimum 80 and preferred 50 give 80.
    // GetPreferredWidth and GetPreferredHeight apply the same rule, and the two paths must stay in
    // step.
    preferred = std::max(minPick.best, preferredPick.best);
    flexible = flexiblePick.best;
}

float LayoutSizeQuery::GetMinWidth(RectTransform* rect)
{
    return GetLayoutProperty(rect, &LayoutCalls::MinWidth, 0.0f);
}
float LayoutSizeQuery::GetPreferredWidth(RectTransform* rect)
{
    // Takes two walks, one per property, since each may be won by a different source.
    return std::max(GetLayoutProperty(rect, &LayoutCalls::MinWidth, 0.0f),
        GetLayoutProperty(rect, &LayoutCalls::PreferredWidth, 0.0f));
}
float LayoutSizeQuery::GetFlexibleWidth(RectTransform* rect)
{
    return GetLayoutProperty(rect, &LayoutCalls::FlexibleWidth, 0.0f);
}
float LayoutSizeQuery::GetMinHeight(RectTransform* rect)
{
    return GetLayoutProperty(rect, &LayoutCalls::MinHeight, 0.0f);
}
float LayoutSizeQuery::GetPreferredHeight(RectTransform* rect)
{
    return std::max(GetLayoutProperty(rect, &LayoutCalls::MinHeight, 0.0f),
        GetLayoutProperty(rect, &LayoutCalls::PreferredHeight, 0.0f));
}
float LayoutSizeQuery::GetFlexibleHeight(RectTransform* rect)
{
    return GetLayoutProperty(rect, &LayoutCalls::FlexibleHeight, 0.0f);
}
float LayoutSizeQuery::GetMinSize(RectTransform* rect, int32_t axis)
{
    return axis == 0 ? GetMinWidth(rect) : GetMinHeight(rect);
}
float LayoutSizeQuery::GetPreferredSize(RectTransform* rect, int32_t axis)
{
    return axis == 0 ? GetPreferredWidth(rect) : GetPreferredHeight(rect);
}
float LayoutSizeQuery::GetFlexibleSize(RectTransform* rect, int32_t axis)
{
    return axis == 0 ? GetFlexibleWidth(rect) : GetFlexibleHeight(rect);
}

RADIR_MANAGED_CLASS(LayoutPropertySelector, managed::MulticastDelegate, "", "PropertySelector")
{
    builder.NestedIn<LayoutSizeQuery>();
    builder.Sealed();
    RADIR_METHOD(Invoke).Virtual();
}

RADIR_MANAGED_CLASS(LayoutSizeQuery, managed::Object, kWidgetsNamespace, "LayoutSizeQuery")
{
    // Abstract and sealed together make a static class for scripts: it can be neither created nor
    // derived from.
    builder.Abstract().Sealed();
    // Both forms share one script name and are told apart by the extra source parameter. The
    // overloads taking a plain function pointer are not registered.
    RADIR_METHOD_AS("GetLayoutProperty", &LayoutSizeQuery::GetLayoutPropertyWithSource);
    RADIR_METHOD_AS("GetLayoutProperty", &LayoutSizeQuery::GetLayoutPropertyOf);
    RADIR_METHOD(GetMinWidth);
    RADIR_METHOD(GetPreferredWidth);
    RADIR_METHOD(GetFlexibleWidth);
    RADIR_METHOD(GetMinHeight);
    RADIR_METHOD(GetPreferredHeight);
    RADIR_METHOD(GetFlexibleHeight);
    RADIR_METHOD(GetMinSize);
    RADIR_METHOD(GetPreferredSize);
    RADIR_METHOD(GetFlexibleSize);
}
} // namespace RadirEngine::UI

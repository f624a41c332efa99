/*
 * Finds the layout affected by a change, queues one pooled entry for its root, and runs the layout
 * when the entry is rebuilt. MarkForRebuild climbs from the changed rect to the topmost enabled
 * group and hands that root to the canvas queue. Rebuild then walks the tree below it four times,
 * calculating and then placing, first horizontally and then vertically. An entry belongs to its
 * user from the pool's Get until its release, after which it may serve another root.
 */
#include "ScriptApi/Widgets/Layout/LayoutRebuildEntry.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/Widgets/Layout/LayoutComponentCache.h"
#include "ScriptApi/Widgets/Layout/LayoutInterfaces.h"
#include "ScriptApi/Widgets/Layout/LayoutSizeQuery.h"
#include "ScriptApi/Widgets/Rebuild/CanvasRebuildQueue.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <string>

namespace RadirEngine::UI
{
namespace
{
bool HasEnabled(RectTransform* rect, managed::Class* kind)
{
    // Parents reach this as null at the top of the hierarchy, so null and destroyed rects simply
    // count as having none.
    if (!RadirEngine::Object::op_Implicit(rect))
        return false;
    return LayoutComponentCache::Matches(rect, kind).AnyEnabled();
}
} // namespace

void LayoutRebuildEntry::StaticConstruct()
{
    // Looked up by name and parameter count, so the registration of ClearOnRelease at the end must
    // keep both.
    const managed::Method* clear
        = managed::ClassOf<LayoutRebuildEntry>()->FindMethod("ClearOnRelease", 1, managed::kSearchStaticOnly);
    s_Pool = Pool::New(nullptr, Events::EventAction<LayoutRebuildEntry*>::Create(nullptr, clear));
    // The class lives as long as the program: so does its reapply subscription.
    RectTransform::AddReapplyHandler(ReapplyDrivenProperties::Create(&OnDrivenPropertiesReapplied, nullptr));
}

LayoutRebuildEntry::Pool* LayoutRebuildEntry::GetPool()
{
    // Native callers reach the class without the runtime's first-use check: make it here.
    managed::Class* klass = managed::ClassOf<LayoutRebuildEntry>();
    if (!klass->IsStaticConstructorDone())
    {
        // The runtime hands a failure back through the pointer; it is raised here so that the
        // caller sees it instead of a missing pool.
        managed::Exception* exception = nullptr;
        klass->RunStaticConstructor(&exception);
        if (exception != nullptr)
            managed::Raise(exception);
    }
    return s_Pool;
}

void LayoutRebuildEntry::Initialize(RectTransform* rect)
{
    root = rect;
    // The hash is copied while the rect is at hand, so it can be read without the rect later on. A
    // null rect gets 0.
    cachedHash = rect != nullptr ? rect->GetHashCode() : 0;
}

void LayoutRebuildEntry::Clear()
{
    root = nullptr;
    cachedHash = 0;
}

Transform* LayoutRebuildEntry::GetTransform()
{
    return root;
}

bool LayoutRebuildEntry::IsDestroyed()
{
    return !RadirEngine::Object::op_Implicit(root);
}

void LayoutRebuildEntry::LayoutComplete()
{
    // The entry may be handed out again from here on, so the caller must not use it after this
    // call.
    GetPool()->Release(this);
}

managed::String* LayoutRebuildEntry::ToString()
{
    std::string text = "(Layout Rebuilder for) ";
    if (RadirEngine::Object::op_Implicit(root))
        text += root->ToString()->ToUTF8();
    else
        text += "null";
    return managed::String::NewFromUTF8(text.c_str());
}

void LayoutRebuildEntry::Rebuild(CanvasUpdateStage stage)
{
    if (stage != CanvasUpdateStage::Layout)
        return;
    // A named local, so that it spans all four walks and they share their component searches.
    const LayoutComponentCache::Pass pass;
    // The horizontal axis is finished, placement included, before the vertical one starts: a
    // height may depend on the width just set, as with wrapped text. Both calculations run before
    // their own set step because drivers place from the totals these leave.
    RunCalculation(root, &LayoutCalls::CalculateInputHorizontal);
    RunDrivers(root, &LayoutCalls::SetLayoutHorizontal);
    RunCalculation(root, &LayoutCalls::CalculateInputVertical);
    RunDrivers(root, &LayoutCalls::SetLayoutVertical);
}

// Null at the top of the hierarchy and under a plain transform; either ends the climb in
// MarkForRebuild.
RectTransform* LayoutRebuildEntry::ParentRect(Transform* transform)
{
    if (!RadirEngine::Object::op_Implicit(transform))
        return nullptr;
    return AsType<RectTransform>(transform->get_parent());
}

bool LayoutRebuildEntry::HasEnabledGroup(RectTransform* rect)
{
    return HasEnabled(rect, managed::ClassOf<ILayoutGroupDriver>());
}

bool LayoutRebuildEntry::HasEnabledDriver(RectTransform* rect)
{
    return HasEnabled(rect, managed::ClassOf<ILayoutDriver>());
}

void LayoutRebuildEntry::MarkForRebuild(RectTransform* rect)
{
    if (!RadirEngine::Object::op_Implicit(rect))
        return;
    RectTransform* found = rect;
    {
        // Every changed element marks its layout: the searches up its parents are the next
        // relayout's, kept.
        const LayoutComponentCache::Pass pass;
        // The climb stops at the first parent without an enabled group. For an item in group B in
        // group A, with no group above, found goes from the item to B to A, and A is queued. A
        // group further up, beyond a parent without one, is not reached.
        for (RectTransform* parent = ParentRect(found); HasEnabledGroup(parent); parent = ParentRect(found))
            found = parent;
        // No group above took the rect in, so it is worth a layout only if it has an enabled
        // driver itself.
        if (found == rect && !HasEnabledDriver(rect))
            return;
    }
    MarkRootForRebuild(found);
}

void LayoutRebuildEntry::MarkRootForRebuild(RectTransform* root)
{
    if (!RadirEngine::Object::op_Implicit(root))
        return;
    LayoutRebuildEntry* entry = GetPool()->Get();
    entry->Initialize(root);
    // The queue may decline the entry; nothing would then complete it, so it goes back to the pool
    // at once. An accepted one stays out until LayoutComplete releases it.
    if (!CanvasRebuildQueue::TryRegisterForLayoutRebuild(reinterpret_cast<CanvasElement*>(entry)))
        GetPool()->Release(entry);
}

// Runs at once, without the queue or the climb: the layout starts at the given rect, and groups
// above it are not touched. A null rect makes every walk return at its first test.
void LayoutRebuildEntry::ForceRebuildNow(RectTransform* rect)
{
    LayoutRebuildEntry* entry = GetPool()->Get();
    entry->Initialize(rect);
    entry->Rebuild(CanvasUpdateStage::Layout);
    GetPool()->Release(entry);
}

void LayoutRebuildEntry::OnDrivenPropertiesReapplied(managed::Object*, RectTransform* rect)
{
    MarkForRebuild(rect);
}

// Post-order: a rect's sizes depend on its children's. A level without an enabled size source
// ends the walk, and so does a child that is a plain transform. The sources are those enabled
// when the level is reached.
void LayoutRebuildEntry::RunCalculation(RectTransform* rect, Operation operation)
{
    if (!RadirEngine::Object::op_Implicit(rect))
        return;
    // Held across the recursion below; the views of the children end before this one, which keeps
    // the reverse order that views need.
    const LayoutComponentCache::Matches sources(rect, managed::ClassOf<ILayoutSizeSource>());
    if (!sources.AnyEnabled())
        return;
    const int32_t children = rect->get_childCount();
    for (int32_t i = 0; i < children; ++i)
        RunCalculation(AsType<RectTransform>(rect->GetChild(i)), operation);
    // All sources of this object run after its whole subtree, in component order.
    for (int32_t i = 0; i < sources.Count(); ++i)
    {
        if (!sources.WasDisabled(i))
            operation(sources.Get(i));
    }
}

// Pre-order: a parent sizes its children before they place theirs. On one object, the drivers
// that size their own rect go first.
void LayoutRebuildEntry::RunDrivers(RectTransform* rect, Operation operation)
{
    if (!RadirEngine::Object::op_Implicit(rect))
        return;
    const LayoutComponentCache::Matches drivers(rect, managed::ClassOf<ILayoutDriver>());
    if (!drivers.AnyEnabled())
        return;
    // With a group listed before a self driver on one object, the first loop runs the self driver
    // and the second the group, which then places children within the size just set.
    managed::Class* selfDriver = managed::ClassOf<ILayoutSelfDriver>();
    for (int32_t i = 0; i < drivers.Count(); ++i)
    {
        if (!drivers.WasDisabled(i) && managed::IsInstanceOf(drivers.Get(i), selfDriver))
            operation(drivers.Get(i));
    }
    for (int32_t i = 0; i < drivers.Count(); ++i)
    {
        if (!drivers.WasDisabled(i) && !managed::IsInstanceOf(drivers.Get(i), selfDriver))
            operation(drivers.Get(i));
    }
    // Counted after the drivers of this level have run, so the walk uses the number of children
    // they leave.
    const int32_t children = rect->get_childCount();
    for (int32_t i = 0; i < children; ++i)
        RunDrivers(AsType<RectTransform>(rect->GetChild(i)), operation);
}

RADIR_MANAGED_CLASS(LayoutRebuildEntry, managed::Object, kWidgetsNamespace, "LayoutRebuildEntry")
{
    // The canvas queue receives entries as this interface, and MarkRootForRebuild casts to it
    // without a check.
    builder.AddInterface<CanvasElement>();
    RADIR_FIELD(root).Private();
    RADIR_FIELD(cachedHash).Private();
    RADIR_STATIC_FIELD(s_Pool).Private();
    RADIR_STATIC_CONSTRUCTOR(StaticConstruct);
    RADIR_METHOD(Rebuild);
    RADIR_METHOD(GetTransform);
    RADIR_METHOD(LayoutComplete);
    RADIR_METHOD(GraphicUpdateComplete);
    RADIR_METHOD(IsDestroyed);
    RADIR_METHOD(ToString);
    RADIR_METHOD(Equals);
    RADIR_METHOD(GetHashCode);
    RADIR_METHOD(MarkForRebuild);
    RADIR_METHOD(MarkRootForRebuild);
    RADIR_METHOD(ForceRebuildNow);
    RADIR_METHOD(ClearOnRelease).Private();
}
} // namespace RadirEngine::UI

/*
 * Sizes and places GUI entries over several events. BeginLayout or BeginWindowLayout selects the
 * cache of an owner or window and, in the layout event, starts a new tree in it; ReserveRect and
 * OpenIn then add entries. PerformLayout computes the rectangles, and replaying events walk the
 * same tree through NextEntry to read them. The shared state is `current`, which holds the
 * references of the selected cache, with topLevel as the group now open. An opened group goes on
 * the stack and must be closed, or what follows lands in the wrong group.
 */
#include "ScriptApi/ImmediateGUI/Layout/GUILayoutUtility.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/ImmediateGUI/Event.h"
#include "ScriptApi/ImmediateGUI/GUIContent.h"
#include "ScriptApi/ImmediateGUI/GUIStyle.h"
#include "ScriptApi/ImmediateGUI/GUIUtility.h"
#include "ScriptApi/ImmediateGUI/Layout/LayoutCache.h"
#include "ScriptApi/ImmediateGUI/Layout/LayoutGroup.h"
#include "ScriptApi/ImmediateGUI/Layout/WrappedTextEntry.h"
#include "ScriptApi/Rendering/Screen.h"

#include <string>

namespace RadirEngine
{
namespace
{
int32_t CurrentEventType()
{
    Event* current = Event::GetCurrent();
    if (current == nullptr)
        managed::RaiseNullReference();
    return current->get_type();
}

bool RecordsEntries(int32_t type)
{
    return type == Event::kLayout || type == Event::kUsed;
}

void SelectForHook(int32_t id, bool isWindow)
{
    GUILayoutUtility::SelectLayoutCache(id, isWindow);
}

// Measured, then placed at the origin no larger than the screen (in points) nor than `limit`,
// which is the group's own maximum or, laying out to the screen, no limit at all.
void LayoutToScreenSize(LayoutGroup* group, bool limitByMaximum)
{
    const float pixelsPerPoint = GUIUtility::GetPixelsPerPoint();
    const float screenWidth = float(Screen::get_width()) / pixelsPerPoint;
    const float screenHeight = float(Screen::get_height()) / pixelsPerPoint;
    // Width is settled before height is measured, because the height of wrapped text depends on
    // the width it was given.
    LayoutEntry::MeasureWidthOf(group);
    float width = screenWidth;
    // Takes the smaller of the two: 1920 pixels at 2 per point give 960 points, so a maximum of
    // 400 yields 400 and one of 1200 yields 960. Without the limit it is 960 in both cases.
    if (limitByMaximum && !(screenWidth < group->maxWidth))
        width = group->maxWidth;
    LayoutEntry::PlaceHorizontallyOf(group, 0.0f, width);
    LayoutEntry::MeasureHeightOf(group);
    float height = screenHeight;
    if (limitByMaximum && !(screenHeight < group->maxHeight))
        height = group->maxHeight;
    LayoutEntry::PlaceVerticallyOf(group, 0.0f, height);
}
} // namespace

void GUILayoutUtility::StaticConstruct()
{
    EnsureMaps();
}

// Current and SelectLayoutCache call this too, so they do not depend on the static constructor
// having run, and they recover after ReleaseProcessObjects has cleared the statics.
void GUILayoutUtility::EnsureMaps()
{
    if (storedLayouts == nullptr)
        storedLayouts = managed::Dictionary<int32_t, LayoutCache*>::New();
    if (storedWindowLayouts == nullptr)
        storedWindowLayouts = managed::Dictionary<int32_t, LayoutCache*>::New();
    if (current == nullptr)
        current = LayoutCache::Make();
}

void GUILayoutUtility::InstallLayoutHooks()
{
    GUIUtility::GetLayoutHooks() = {&SelectForHook, &BeginLayout, &PerformLayout, &LayoutToScreen};
}

LayoutCache& GUILayoutUtility::Current()
{
    EnsureMaps();
    return *current;
}

LayoutCache* GUILayoutUtility::SelectLayoutCache(int32_t id, bool isWindow)
{
    EnsureMaps();
    managed::Dictionary<int32_t, LayoutCache*>* map = isWindow ? storedWindowLayouts : storedLayouts;
    LayoutCache* cache = nullptr;
    if (!map->TryGetValue(id, cache) || cache == nullptr)
    {
        cache = LayoutCache::Make();
        map->set_Item(id, cache);
    }
    // Copies three references, not the groups. The stack is thus shared with the cache, but a
    // later change to current->topLevel leaves the cache's own topLevel on the outermost group,
    // which is where a replay starts.
    current->CopyFrom(cache);
    return cache;
}

// A layout event starts the cache on a new tree; the stack is the cache's own, shared with the
// selection.
void GUILayoutUtility::StartTree(LayoutCache* cache)
{
    // The new groups are written to both the cache and the selection: the cache keeps them for the
    // replays, and the selection is what the calls of this event use.
    LayoutGroup* outermost = LayoutGroup::Make();
    cache->topLevel = outermost;
    current->topLevel = outermost;
    // Drops groups left open by an earlier event, so the outermost group is at the bottom of the
    // stack.
    current->groupStack->Clear();
    current->groupStack->Add(outermost);
    LayoutGroup* collector = LayoutGroup::Make();
    cache->areaGroups = collector;
    current->areaGroups = collector;
}

void GUILayoutUtility::BeginLayout(int32_t instanceID)
{
    LayoutCache* cache = SelectLayoutCache(instanceID, false);
    if (CurrentEventType() == Event::kLayout)
        StartTree(cache);
    else
        current->CopyFrom(cache);
}

void GUILayoutUtility::BeginWindowLayout(int32_t windowID, GUIStyle* style, LayoutOptions* options)
{
    LayoutCache* cache = SelectLayoutCache(windowID, true);
    if (CurrentEventType() != Event::kLayout)
    {
        current->CopyFrom(cache);
        return;
    }
    StartTree(cache);
    LayoutGroup* outermost = current->topLevel;
    outermost->SetStyle(style);
    outermost->windowId = windowID;
    if (options != nullptr)
        LayoutEntry::ApplyLayoutOptionsOf(outermost, options);
}

void GUILayoutUtility::PerformLayout()
{
    LayoutCache& selection = Current();
    // BeginWindowLayout puts the window's id here. The value -1 leads to sizing against the
    // screen; with another id the tree is laid out as a single group.
    if (selection.topLevel->windowId == -1)
        LayoutToScreenSize(selection.topLevel, true);
    else
        LayoutOneGroup(selection.topLevel);
    LayoutAreaGroups(selection.areaGroups);
}

void GUILayoutUtility::LayoutToScreen()
{
    LayoutCache& selection = Current();
    LayoutToScreenSize(selection.topLevel, false);
    LayoutAreaGroups(selection.areaGroups);
}

void GUILayoutUtility::LayoutAreaGroups(LayoutGroup* collector)
{
    for (int32_t i = 0; i < collector->EntryCount(); ++i)
    {
        LayoutEntry* entry = collector->EntryAt(i);
        if (!managed::IsInstanceOf(entry, managed::ClassOf<LayoutGroup>()))
            managed::RaiseInvalidCast("Specified cast is not valid.");
        LayoutOneGroup(static_cast<LayoutGroup*>(entry));
    }
    // The loop reads by index and leaves the cursor alone; the rewind lets the first OpenArea of
    // the replay find the first area.
    collector->RewindCursor();
}

void GUILayoutUtility::LayoutOneGroup(LayoutGroup* group)
{
    if (!group->isWindow)
    {
        // Saved first, because measuring may overwrite the limits with what the content needs.
        // With limits of 100 and 200, a measured maximum of 350 is placed at 200 and one of 60 at
        // 100.
        const float minWidth = group->minWidth;
        const float maxWidth = group->maxWidth;
        LayoutEntry::MeasureWidthOf(group);
        LayoutEntry::PlaceHorizontallyOf(
            group, group->rect.m_XMin, LayoutEntry::Clamp(group->maxWidth, minWidth, maxWidth));
        const float minHeight = group->minHeight;
        const float maxHeight = group->maxHeight;
        LayoutEntry::MeasureHeightOf(group);
        LayoutEntry::PlaceVerticallyOf(
            group, group->rect.m_YMin, LayoutEntry::Clamp(group->maxHeight, minHeight, maxHeight));
        return;
    }
    LayoutEntry::MeasureWidthOf(group);
    // For a window the roles are swapped: its current size is the wish and the measured limits
    // bound it, so a window 300 wide with limits of 120 and 250 becomes 250.
    const Rect window = Internal_GetWindowRect(group->windowId);
    LayoutEntry::PlaceHorizontallyOf(
        group, window.m_XMin, LayoutEntry::Clamp(window.m_Width, group->minWidth, group->maxWidth));
    LayoutEntry::MeasureHeightOf(group);
    LayoutEntry::PlaceVerticallyOf(
        group, window.m_YMin, LayoutEntry::Clamp(window.m_Height, group->minHeight, group->maxHeight));
    Internal_MoveWindow(group->windowId, group->rect);
}

LayoutGroup* GUILayoutUtility::CreateGroupOfKind(managed::Class* groupClass)
{
    // The equality test stands beside IsSubclassOf so that LayoutGroup itself is accepted too. A
    // class outside that family is rejected before an object exists, which makes the final cast
    // valid.
    if (groupClass == nullptr
        || (groupClass != managed::ClassOf<LayoutGroup>()
            && !groupClass->IsSubclassOf(managed::ClassOf<LayoutGroup>(), false)))
        managed::RaiseArgument("The class of a layout group must be LayoutGroup or derive from it.");
    managed::Object* group = managed::NewObject(groupClass);
    if (group == nullptr)
        managed::RaiseOutOfMemory();
    managed::Exception* exception = nullptr;
    managed::RunDefaultConstructor(group, &exception);
    if (exception != nullptr)
        managed::Raise(exception);
    return static_cast<LayoutGroup*>(group);
}

LayoutGroup* GUILayoutUtility::CreateGroupOfType(managed::SystemType* groupType)
{
    return CreateGroupOfKind(managed::ClassFromSystemType(groupType));
}

// A replay expects a group where the layout event opened one.
LayoutGroup* GUILayoutUtility::NextGroup(LayoutGroup* parent)
{
    LayoutEntry* entry = parent->NextEntry();
    if (!managed::IsInstanceOf(entry, managed::ClassOf<LayoutGroup>()))
    {
        const std::string message
            = "GUI Error: a group is opened where the layout event reserved a control; event type "
            + std::to_string(Event::GetCurrent()->get_type());
        managed::RaiseArgument(message.c_str());
    }
    auto* group = static_cast<LayoutGroup*>(entry);
    group->RewindCursor();
    return group;
}

// In the layout and used events a new group joins `parent`; in replays the parent's next entry
// must be the group recorded there.
LayoutGroup* GUILayoutUtility::OpenIn(
    LayoutGroup* parent, GUIStyle* style, LayoutOptions* options, managed::Class* groupClass)
{
    LayoutCache& selection = Current();
    LayoutGroup* group = nullptr;
    if (RecordsEntries(CurrentEventType()))
    {
        group = CreateGroupOfKind(groupClass);
        group->SetStyle(style);
        if (options != nullptr)
            LayoutEntry::ApplyLayoutOptionsOf(group, options);
        parent->AddEntry(group);
    }
    else
    {
        group = NextGroup(parent);
    }
    // The push happens in recording and replay alike, so one CloseGroup fits both. An area is
    // pushed too, although its parent is the collector and not the group below it on the stack.
    selection.Push(group);
    selection.topLevel = group;
    return group;
}

LayoutGroup* GUILayoutUtility::OpenGroup(GUIStyle* style, LayoutOptions* options, managed::Class* groupClass)
{
    return OpenIn(Current().topLevel, style, options, groupClass);
}

void GUILayoutUtility::CloseGroup()
{
    LayoutCache& selection = Current();
    // Pop does not touch topLevel, so it is set again from the new top of the stack. An end
    // without a begin removes the outermost group, and Peek then raises because the stack is
    // empty.
    selection.Pop();
    selection.topLevel = selection.Peek();
}

// Fixed areas are laid out on their own, not inside the owner's tree.
LayoutGroup* GUILayoutUtility::OpenArea(GUIStyle* style, managed::Class* groupClass)
{
    return OpenIn(Current().areaGroups, style, nullptr, groupClass);
}

Rect GUILayoutUtility::ReserveRect(GUIContent* content, GUIStyle* style, LayoutOptions* options)
{
    GUIUtility::RequireInsideOnGUI();
    const int32_t type = CurrentEventType();
    if (type == Event::kUsed)
        return placeholderRect;
    LayoutCache& selection = Current();
    // A replay ignores content, style and options and takes the next rectangle in order, so a
    // control added or left out since the layout event shifts those behind it.
    if (type != Event::kLayout)
        return selection.topLevel->NextEntry()->rect;
    if (style == nullptr)
        managed::RaiseNullReference();
    if (style->HeightDependsOnWidth())
    {
        selection.topLevel->AddEntry(WrappedTextEntry::Make(style, content, options));
        return placeholderRect;
    }
    // Zero stays where no option sets a limit. Options are read in order and the last one wins:
    // maximum widths of 200 and then 120 give {120, 0}.
    Vector2 limit {0.0f, 0.0f};
    if (options != nullptr)
    {
        for (size_t i = 0; i < options->GetLength(); ++i)
        {
            LayoutOption* option = options->Data()[i];
            if (option == nullptr)
                managed::RaiseNullReference();
            if (option->kind == LayoutOptionKind::MaxWidth)
                limit.x = option->FloatValue();
            else if (option->kind == LayoutOptionKind::MaxHeight)
                limit.y = option->FloatValue();
        }
    }
    const Vector2 size = style->CalcSizeWithConstraints(content, limit);
    // Minimum and maximum are the same measured size, so the entry starts out rigid; the style and
    // options are passed along with it.
    selection.topLevel->AddEntry(LayoutEntry::Make(size.x, size.x, size.y, size.y, style, options));
    return placeholderRect;
}

GUIStyle* GUILayoutUtility::SpacerStyle()
{
    if (s_SpacerStyle == nullptr)
        s_SpacerStyle = GUIStyle::NewStyle();
    s_SpacerStyle->set_stretchWidth(false);
    return s_SpacerStyle;
}

Rect GUILayoutUtility::Internal_GetWindowRect(int32_t windowID)
{
    Rect rect {};
    RADIR_INTERNAL_CALL(void (*)(int32_t, Rect*),
        "RadirEngine.GUILayoutUtility::INTERNAL_CALL_Internal_GetWindowRect(System.Int32,RadirEngine.Rect&)")
    (windowID, &rect);
    return rect;
}

void GUILayoutUtility::Internal_MoveWindow(int32_t windowID, Rect rect)
{
    RADIR_INTERNAL_CALL(void (*)(int32_t, Rect*),
        "RadirEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow(System.Int32,RadirEngine.Rect&)")
    (windowID, &rect);
}

RADIR_MANAGED_CLASS(GUILayoutUtility, managed::Object, "RadirEngine", "GUILayoutUtility")
{
    RADIR_STATIC_FIELD(storedLayouts).Private();
    RADIR_STATIC_FIELD(storedWindowLayouts).Private();
    RADIR_STATIC_FIELD(current).Private();
    RADIR_STATIC_FIELD(placeholderRect).Private();
    builder.AddStaticField("spacerStyle", &GUILayoutUtility::s_SpacerStyle).Private();
    RADIR_STATIC_CONSTRUCTOR(StaticConstruct);
    RADIR_METHOD(SelectLayoutCache).Private();
    RADIR_METHOD(BeginLayout).Private();
    RADIR_METHOD(BeginWindowLayout).Private();
    RADIR_METHOD(PerformLayout).Private();
    RADIR_METHOD(LayoutToScreen).Private();
    RADIR_METHOD(LayoutAreaGroups).Private();
    RADIR_METHOD(LayoutOneGroup).Private();
    // Scripts pass a type object, not a runtime class pointer, so the converting form is the one
    // registered under this name.
    RADIR_METHOD_AS("CreateGroupOfKind", &GUILayoutUtility::CreateGroupOfType).Private();
    RADIR_METHOD(CloseGroup).Private();
    RADIR_METHOD(ReserveRect);
    RADIR_METHOD(SpacerStyle).Private();
    RADIR_METHOD(Internal_GetWindowRect).Private();
    RADIR_METHOD(Internal_MoveWindow).Private();
}
} // namespace RadirEngine

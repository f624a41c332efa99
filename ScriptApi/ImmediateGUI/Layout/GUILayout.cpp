/*
 * Places controls by asking GUILayoutUtility for a rectangle or group and passing the result to
 * the matching GUI drawing call. In the layout event the request records an entry and a control
 * gets a placeholder; in the replaying events the same request returns the computed rectangle, so
 * the calls must come in the same order each time. Groups, areas and scroll areas also push onto
 * the layout stack, which their end methods pop. Windows go through a LayoutWindowHost instead.
 */
#include "ScriptApi/ImmediateGUI/Layout/GUILayout.h"

#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/ImmediateGUI/Controls/GUI.h"
#include "ScriptApi/ImmediateGUI/Controls/GUIWindowFunction.h"
#include "ScriptApi/ImmediateGUI/Event.h"
#include "ScriptApi/ImmediateGUI/GUIContent.h"
#include "ScriptApi/ImmediateGUI/GUISkin.h"
#include "ScriptApi/ImmediateGUI/GUIStyle.h"
#include "ScriptApi/ImmediateGUI/GUIUtility.h"
#include "ScriptApi/ImmediateGUI/Layout/GUILayoutUtility.h"
#include "ScriptApi/ImmediateGUI/Layout/LayoutCache.h"
#include "ScriptApi/ImmediateGUI/Layout/LayoutGroup.h"
#include "ScriptApi/ImmediateGUI/Layout/LayoutWindowHost.h"
#include "ScriptApi/ImmediateGUI/Layout/ScrollLayoutGroup.h"

namespace RadirEngine
{
namespace
{
// Raises a null reference when there is no skin, so callers can read its style fields without a
// check of their own.
GUISkin& Skin()
{
    GUISkin* skin = GUI::GetSkin();
    if (skin == nullptr)
        managed::RaiseNullReference();
    return *skin;
}

int32_t CurrentType()
{
    Event* current = Event::GetCurrent();
    if (current == nullptr)
        managed::RaiseNullReference();
    return current->get_type();
}
} // namespace

void GUILayout::TextLabel(managed::String* text, LayoutOptions* options)
{
    LabelWithContent(GUIContent::SharedTempFromText(text), Skin().m_label, options);
}

void GUILayout::LabelWithContent(GUIContent* content, GUIStyle* style, LayoutOptions* options)
{
    // The rectangle is reserved whatever the event is, because skipping it in one event would
    // shift the replay for the controls that follow.
    GUI::DrawLabel(GUILayoutUtility::ReserveRect(content, style, options), content, style);
}

bool GUILayout::TextButton(managed::String* text, LayoutOptions* options)
{
    return ButtonWithContent(GUIContent::SharedTempFromText(text), Skin().m_button, options);
}

bool GUILayout::ButtonWithContent(GUIContent* content, GUIStyle* style, LayoutOptions* options)
{
    return GUI::DrawButton(GUILayoutUtility::ReserveRect(content, style, options), content, style);
}

void GUILayout::BeginVerticalGroup(LayoutOptions* options)
{
    BeginVerticalGroupWithContent(GUIContent::Blank(), GUIStyle::NoStyle(), options);
}

void GUILayout::BeginVerticalGroupWithContent(GUIContent* content, GUIStyle* style, LayoutOptions* options)
{
    LayoutGroup* group = GUILayoutUtility::OpenGroup(style, options, managed::ClassOf<LayoutGroup>());
    group->isVertical = true;
    // Compares pointers with the shared NoStyle object: a group without a style of its own draws
    // no box but still takes part in the layout.
    if (style != GUIStyle::NoStyle())
        GUI::DrawBox(group->rect, content, style);
}

void GUILayout::EndVerticalGroup()
{
    GUILayoutUtility::CloseGroup();
}

void GUILayout::BeginFixedArea(Rect rect)
{
    BeginFixedAreaWithContent(rect, GUIContent::Blank(), GUIStyle::NoStyle());
}

void GUILayout::BeginFixedAreaWithContent(Rect rect, GUIContent* content, GUIStyle* style)
{
    GUIUtility::RequireInsideOnGUI();
    LayoutGroup* group = GUILayoutUtility::OpenArea(style, managed::ClassOf<LayoutGroup>());
    if (CurrentType() == Event::kLayout)
    {
        group->resetCoords = true;
        // Equal limits fix the size: with a width of 200, LayoutOneGroup clamps whatever the
        // content measures to between 200 and 200.
        group->minWidth = group->maxWidth = rect.m_Width;
        group->minHeight = group->maxHeight = rect.m_Height;
        const Rect previous = group->rect;
        // Moves the top left corner and keeps the old right and bottom edges. From a rect of {0,
        // 0, 0, 0}, an area at x 10 gets the width 0 + 0 - 10 = -10 for now; for a plain group
        // LayoutOneGroup reads just the corner and takes the size from the limits above.
        group->rect = {rect.m_XMin, rect.m_YMin, previous.m_XMin + previous.m_Width - rect.m_XMin,
            previous.m_YMin + previous.m_Height - rect.m_YMin};
    }
    GUI::OpenGroup(group->rect, content, style);
}

// The used event closes what its begin opened too: both the layout stack and the clip stack
// would otherwise grow by one on every used event.
void GUILayout::EndFixedArea()
{
    GUIUtility::RequireInsideOnGUI();
    // The area was pushed onto the same stack as ordinary groups, so the pop brings back the group
    // that was open around it, although the area was recorded elsewhere.
    LayoutCache& selection = GUILayoutUtility::Current();
    selection.Pop();
    selection.topLevel = selection.Peek();
    GUI::CloseGroup();
}

Vector2 GUILayout::BeginScrollArea(Vector2 scrollPosition, LayoutOptions* options)
{
    GUISkin& skin = Skin();
    return BeginScrollAreaWithStyles(
        scrollPosition, false, false, skin.m_horizontalScrollbar, skin.m_verticalScrollbar, skin.m_ScrollView, options);
}

Vector2 GUILayout::BeginScrollAreaWithStyles(Vector2 scrollPosition, bool alwaysHorizontal, bool alwaysVertical,
    GUIStyle* horizontalBar, GUIStyle* verticalBar, GUIStyle* background, LayoutOptions* options)
{
    GUIUtility::RequireInsideOnGUI();
    // No options are passed here, because OpenIn would apply them before the stretch weights below
    // are set.
    LayoutGroup* opened = GUILayoutUtility::OpenGroup(background, nullptr, managed::ClassOf<ScrollLayoutGroup>());
    // NextGroup accepts any LayoutGroup in a replay, so a plain group recorded at this place is
    // caught here, before the cast.
    if (!managed::IsInstanceOf(opened, managed::ClassOf<ScrollLayoutGroup>()))
        managed::RaiseInvalidCast("Specified cast is not valid.");
    auto* group = static_cast<ScrollLayoutGroup*>(opened);
    if (CurrentType() == Event::kLayout)
    {
        group->horizontalScrollbarStyle = horizontalBar;
        group->verticalScrollbarStyle = verticalBar;
        group->resetCoords = true;
        group->isVertical = true;
        group->stretchWidth = 1;
        group->stretchHeight = 1;
        group->needsVerticalScrollbar = alwaysVertical;
        group->needsHorizontalScrollbar = alwaysHorizontal;
        // Last, so options override the stretch weights.
        LayoutEntry::ApplyLayoutOptionsOf(group, options);
    }
    return GUI::OpenScrollView(group->rect, scrollPosition, {0.0f, 0.0f, group->clientWidth, group->clientHeight},
        alwaysHorizontal, alwaysVertical, horizontalBar, verticalBar, background);
}

void GUILayout::EndScrollArea()
{
    EndScrollAreaHandlingWheel(true);
}

void GUILayout::EndScrollAreaHandlingWheel(bool handleScrollWheel)
{
    GUILayoutUtility::CloseGroup();
    GUI::CloseScrollView(handleScrollWheel);
}

Rect GUILayout::LayoutWindow(
    int32_t id, Rect rect, GUIWindowFunction* function, managed::String* text, LayoutOptions* options)
{
    return LayoutWindowWithContent(id, rect, function, GUIContent::SharedTempFromText(text), Skin().m_window, options);
}

Rect GUILayout::LayoutWindowWithContent(
    int32_t id, Rect rect, GUIWindowFunction* function, GUIContent* content, GUIStyle* style, LayoutOptions* options)
{
    GUIUtility::RequireInsideOnGUI();
    // The window receives the host's function instead of the caller's own; the host is built from
    // that function and the rect, content, options and style.
    LayoutWindowHost* host = LayoutWindowHost::Make(function, rect, content, options, style);
    return GUI::DrawWindow(id, rect, host->AsWindowFunction(), content, style);
}

LayoutOption* GUILayout::FixedWidth(float width)
{
    // ReserveRect does not read this kind when it limits the text size; the option goes on to the
    // entry with the others.
    return LayoutOption::Make(LayoutOptionKind::FixedWidth, managed::Box(width));
}

LayoutOption* GUILayout::FixedHeight(float height)
{
    return LayoutOption::Make(LayoutOptionKind::FixedHeight, managed::Box(height));
}

// Where RADIR_METHOD_AS repeats a name, scripts see the short and the long form as overloads, told
// apart by their parameters.
RADIR_MANAGED_CLASS(GUILayout, managed::Object, "RadirEngine", "GUILayout")
{
    builder.Sealed();
    RADIR_METHOD(TextLabel);
    RADIR_METHOD(LabelWithContent);
    RADIR_METHOD(TextButton);
    RADIR_METHOD(ButtonWithContent);
    RADIR_METHOD(BeginVerticalGroup);
    RADIR_METHOD_AS("BeginVerticalGroup", &GUILayout::BeginVerticalGroupWithContent);
    RADIR_METHOD(EndVerticalGroup);
    RADIR_METHOD(BeginFixedArea);
    RADIR_METHOD_AS("BeginFixedArea", &GUILayout::BeginFixedAreaWithContent);
    RADIR_METHOD(EndFixedArea);
    RADIR_METHOD(BeginScrollArea);
    RADIR_METHOD_AS("BeginScrollArea", &GUILayout::BeginScrollAreaWithStyles);
    RADIR_METHOD(EndScrollArea);
    RADIR_METHOD_AS("EndScrollArea", &GUILayout::EndScrollAreaHandlingWheel);
    RADIR_METHOD(LayoutWindow);
    RADIR_METHOD(LayoutWindowWithContent);
    RADIR_METHOD(FixedWidth);
    RADIR_METHOD(FixedHeight);
}
} // namespace RadirEngine
